#include "token_refresh.h"

#include "framework/io/http_exchange.h"
#include "records/json_writer.h"
#include "session/auth_records.h"
#include "session/session_commands.h"
#include "velunta/settings.h"

namespace velunta::session {
namespace {

bool is_success(long status) { return status >= 200 && status <= 299; }

}  // namespace

std::string status_with_reason(long status) {
  static constexpr struct {
    long code;
    const char* reason;
  } reasons[] = {
      {100, "Continue"},
      {101, "Switching Protocols"},
      {102, "Processing"},
      {103, "Early Hints"},
      {200, "OK"},
      {201, "Created"},
      {202, "Accepted"},
      {203, "Non-Authoritative Information"},
      {204, "No Content"},
      {205, "Reset Content"},
      {206, "Partial Content"},
      {207, "Multi-Status"},
      {208, "Already Reported"},
      {226, "IM Used"},
      {300, "Multiple Choices"},
      {301, "Moved Permanently"},
      {302, "Found"},
      {303, "See Other"},
      {304, "Not Modified"},
      {305, "Use Proxy"},
      {307, "Temporary Redirect"},
      {308, "Permanent Redirect"},
      {400, "Bad Request"},
      {401, "Unauthorized"},
      {402, "Payment Required"},
      {403, "Forbidden"},
      {404, "Not Found"},
      {405, "Method Not Allowed"},
      {406, "Not Acceptable"},
      {407, "Proxy Authentication Required"},
      {408, "Request Timeout"},
      {409, "Conflict"},
      {410, "Gone"},
      {411, "Length Required"},
      {412, "Precondition Failed"},
      {413, "Payload Too Large"},
      {414, "URI Too Long"},
      {415, "Unsupported Media Type"},
      {416, "Range Not Satisfiable"},
      {417, "Expectation Failed"},
      {418, "I'm a teapot"},
      {421, "Misdirected Request"},
      {422, "Unprocessable Entity"},
      {423, "Locked"},
      {424, "Failed Dependency"},
      {425, "Too Early"},
      {426, "Upgrade Required"},
      {428, "Precondition Required"},
      {429, "Too Many Requests"},
      {431, "Request Header Fields Too Large"},
      {451, "Unavailable For Legal Reasons"},
      {500, "Internal Server Error"},
      {501, "Not Implemented"},
      {502, "Bad Gateway"},
      {503, "Service Unavailable"},
      {504, "Gateway Timeout"},
      {505, "HTTP Version Not Supported"},
      {506, "Variant Also Negotiates"},
      {507, "Insufficient Storage"},
      {508, "Loop Detected"},
      {510, "Not Extended"},
      {511, "Network Authentication Required"},
  };
  for (const auto& entry : reasons) {
    if (entry.code == status) return std::to_string(status) + " " + entry.reason;
  }
  return std::to_string(status) + " <unknown status code>";
}

fw::result<std::optional<std::string>> refresh_access_token(
    const fw::app_handle& app, const refresh_request_settings& settings) {
  const auto state = auth_state_of(app);
  if (!state) return fw::error{lock_failed_text};
  std::string refresh_token;
  {
    auto held = state->lock();
    if (held.broken()) return fw::error{lock_failed_text};
    if (!held.record()) return fw::error{no_auth_data_text};
    refresh_token = held.record()->refresh_token;
  }

  std::string request_body = "{\"refresh_token\":";
  records::append_json_string(request_body, refresh_token);
  request_body += '}';
  fw::http_request request;
  request.url = settings.base_url + "/user/refresh";
  request.protocols = "http,https";
  request.post_body = std::move(request_body);
  request.headers = {"Content-Type: application/json"};
  request.connect_timeout = settings.connect_timeout;
  request.deadline = settings.total_timeout;
  request.size_limit = refresh_answer_limit;
  auto sent = fw::http_exchange(request);
  if (!sent) return fw::error{"Failed to refresh token: " + sent.failure().text};
  const fw::http_answer& received = sent.value();
  if (received.status == 0) {
    return fw::error{"Failed to refresh token: " + received.failure.value_or("no answer came")};
  }
  if (!is_success(received.status)) {
    return fw::error{"Refresh token failed with status: " + status_with_reason(received.status)};
  }
  if (received.too_large) {
    return fw::error{"Failed to parse refresh response: the answer is larger than " +
                     std::to_string(refresh_answer_limit) + " bytes"};
  }
  if (received.failure) {
    return fw::error{"Failed to parse refresh response: " + *received.failure};
  }
  auto answer = parse_refresh_response(
      {reinterpret_cast<const char*>(received.body.data()), received.body.size()});
  if (!answer) return fw::error{"Failed to parse refresh response: " + answer.failure().text};

  std::string access_token = std::move(answer).value().access_token;
  if (access_token.size() > access_token_limit) {
    return fw::error{"Failed to parse refresh response: the access token is longer than " +
                     std::to_string(access_token_limit) + " bytes"};
  }
  auto taken = renew_access_token(app, access_token, refresh_token);
  if (!taken) return taken.failure();
  if (!taken.value()) return std::optional<std::string>{};
  return std::optional<std::string>{std::move(access_token)};
}

void refresh_access_token(fw::invocation& call) {
  auto renewed = refresh_access_token(fw::framework_arg_app_handle(call),
                                      refresh_request_settings{velunta::settings::backend_url});
  if (!renewed) return fw::framework_reply(call, renewed.failure());
  if (!renewed.value()) return fw::framework_reply(call, nlohmann::json(nullptr));
  fw::framework_reply(call, nlohmann::json(*std::move(renewed).value()));
}

}  // namespace velunta::session
