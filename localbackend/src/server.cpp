#include "server.h"

#include <sys/socket.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "auth.h"
#include "consent_pages.h"
#include "conversations.h"
#include "crypto.h"
#include "google.h"
#include "planning.h"
#include "profile.h"
#include "schema.h"
#include "test_controls.h"
#include "tls_certificate.h"
#include "transcription.h"

namespace localbackend {
namespace {

constexpr const char* loopback = "127.0.0.1";
// Requests in flight at once; a keep-alive connection holds a worker between its requests.
constexpr size_t worker_count = 64;

fw::status make_directories(const std::string& path) {
  for (size_t at = 1; at <= path.size(); ++at) {
    if (at != path.size() && path[at] != '/') continue;
    const std::string prefix = path.substr(0, at);
    if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
      return fw::error{"cannot create " + prefix + ": " + std::strerror(errno)};
    }
  }
  return {};
}

const char* default_error_text(int status) {
  switch (status) {
    case 400:
      return "Requisição inválida.";
    case 404:
      return texts::route_not_found;
    case 405:
      return "Método não permitido.";
    case 413:
      return texts::body_too_large;
    default:
      return status >= 500 ? texts::internal_error : "Requisição recusada.";
  }
}

std::unique_ptr<httplib::Server> build_api(backend_state& state, const cors_policy& cors) {
  auto api = std::make_unique<httplib::Server>();
  // The library's own interface takes ownership of a raw pointer here.
  api->new_task_queue = [] { return new httplib::ThreadPool(worker_count); };
  api->set_payload_max_length(max_audio_bytes + 64 * 1024);
  api->set_tcp_nodelay(true);
  api->set_pre_routing_handler([&cors](const httplib::Request& req, httplib::Response& res) {
    cors.decorate(req, res);
    // The path and the query are read by now; bodies are checked where they are read.
    if (!request_text_is_utf8(req)) {
      write_reply(res, fail(400, texts::not_utf8));
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  api->set_error_handler([&cors](const httplib::Request& req, httplib::Response& res) {
    cors.decorate(req, res);
    if (res.body.empty()) write_reply(res, fail(res.status, default_error_text(res.status)));
  });
  api->set_exception_handler(
      [&state](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        state.log_error("request failed with an exception");
        write_reply(res, fail(500, texts::internal_error));
      });
  api->set_logger([&state](const httplib::Request& req, const httplib::Response& res) {
    state.log(req.method + " " + loggable_path(req.path) + " " + std::to_string(res.status));
  });
  api->Options(".*", [&cors](const httplib::Request& req, httplib::Response& res) {
    cors.answer_preflight(req, res);
  });

  add_auth_routes(*api, state);
  add_google_sign_in_routes(*api, state);
  add_profile_routes(*api, state);
  add_google_calendar_routes(*api, state);
  add_planning_routes(*api, state);
  add_transcription_routes(*api, state);
  add_conversation_routes(*api, state);
  if (state.settings().test_mode) add_test_controls(*api, state);
  return api;
}

}  // namespace

fw::result<std::unique_ptr<backend_server>> backend_server::start(const options& settings) {
  if (auto ready = initialise_crypto(); !ready) return ready.failure();
  if (auto made = make_directories(settings.data_dir); !made) return made.failure();
  auto certificate = ensure_consent_certificate(settings.data_dir);
  if (!certificate) return certificate.failure();

  auto server = std::make_unique<backend_server>();
  try {
    server->state_ = std::make_unique<backend_state>(settings, open_database(settings.database));
  } catch (const sqlite_error& error) {
    return fw::error{error.what()};
  }
  server->cors_ = std::make_unique<cors_policy>(settings.allowed_origins);
  server->api_ = build_api(*server->state_, *server->cors_);
  server->consent_ = std::make_unique<httplib::SSLServer>(
      certificate.value().certificate_path.c_str(), certificate.value().key_path.c_str());
  if (!server->consent_->is_valid()) return fw::error{"the consent certificate cannot be loaded"};
  add_consent_pages(*server->consent_, *server->state_);

  const auto bind = [](httplib::Server& target, int port) {
    // The library's default lets a second process share a port that one already listens on, and
    // requests would then go to either. Address reuse alone still refuses that, and a restarted
    // backend need not wait for the connections of the last one to time out.
    target.set_socket_options([](socket_t sock) {
      const int yes = 1;
      ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    return port == 0 ? target.bind_to_any_port(loopback)
                     : (target.bind_to_port(loopback, port) ? port : -1);
  };
  server->api_port_ = bind(*server->api_, settings.port);
  if (server->api_port_ < 0) {
    return fw::error{"cannot listen on " + std::string(loopback) + ":" +
                     std::to_string(settings.port)};
  }
  server->consent_port_ = bind(*server->consent_, settings.consent_port);
  if (server->consent_port_ < 0) {
    return fw::error{"cannot listen on " + std::string(loopback) + ":" +
                     std::to_string(settings.consent_port)};
  }
  server->state_->set_consent_origin("https://localhost:" + std::to_string(server->consent_port_));
  server->api_thread_ = std::thread([api = server->api_.get()] { api->listen_after_bind(); });
  server->consent_thread_ =
      std::thread([consent = server->consent_.get()] { consent->listen_after_bind(); });
  // A server ignores stop() until its thread has begun to listen; a backend stopped at once would
  // then wait on that thread for ever.
  for (const httplib::Server* listening :
       {server->api_.get(), static_cast<httplib::Server*>(server->consent_.get())}) {
    while (!listening->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return server;
}

void backend_server::stop() {
  if (api_) api_->stop();
  if (consent_) consent_->stop();
  if (api_thread_.joinable()) api_thread_.join();
  if (consent_thread_.joinable()) consent_thread_.join();
}

backend_server::~backend_server() { stop(); }

}  // namespace localbackend
