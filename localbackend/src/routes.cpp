/*
 * Wraps endpoint functions into handlers for the HTTP server and reads ids from matched paths. The
 * wrappers keep a reference to the backend state, which must outlive the server.
 */
#include "routes.h"

#include "auth.h"
#include "crypto.h"

namespace localbackend {

httplib::Server::Handler public_route(backend_state& state, public_handler handler) {
  return
      [&state, handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
        try {
          write_reply(res, handler(req));
        } catch (const std::exception& error) {
          state.log_error(std::string("request failed: ") + error.what());
          write_reply(res, fail(500, texts::internal_error));
        }
      };
}

httplib::Server::Handler user_route(backend_state& state, user_handler handler) {
  return
      [&state, handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
        // One instant serves both the token check and the handler. The reply is written after
        // transact returns, and the request's user_id refers to a local here, so handlers must not
        // keep it.
        const millis now = now_ms();
        write_reply(res, state.transact([&](connection& db) {
          const auto user_id = authenticate(db, req, now);
          if (!user_id) return fail(401, texts::token_refused);
          user_request request{req, db, *user_id, state, now};
          return handler(request);
        }));
      };
}

// A missing capture or a malformed id gives an empty string, which equals no stored UUID. Hex
// digits are lowered because ids are compared as exact text.
std::string path_id(const httplib::Request& req, int capture) {
  if (static_cast<int>(req.matches.size()) <= capture) return {};
  std::string id = req.matches[capture].str();
  if (!is_uuid(id)) return {};
  for (char& c : id) {
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  }
  return id;
}

}  // namespace localbackend
