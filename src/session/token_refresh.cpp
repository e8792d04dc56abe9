/*
 * Sends the cached refresh token to the backend and puts the access token from the answer into the
 * session. The cache lock is held only while the refresh token is copied out, so the request runs
 * without it and the session may change meanwhile. libcurl calls back into this code during the
 * transfer to collect the body and to ask whether to stop. Afterwards the outcome is sorted in a
 * fixed order: no answer, refused status, oversized body, broken transfer, unreadable body,
 * overlong token. Only an answer that passes all of these reaches renew_access_token, which
 * compares the sent refresh token with the cached one before replacing anything.
 */
#include "token_refresh.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "framework/runtime.h"
#include "session/auth_records.h"
#include "session/json_writer.h"
#include "session/session_commands.h"
#include "velunta/settings.h"

namespace velunta::session {
namespace {

// Lets a unique_ptr release the handle on each of the early returns after it is created.
struct curl_easy_free {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct curl_list_free {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

bool is_success(long status) { return status >= 200 && status <= 299; }

// What collect_body works on through libcurl's user pointer. `handle` is borrowed from the
// unique_ptr in refresh_access_token and is needed to ask for the status during the transfer.
// `too_large` tells the size refusal apart from other failed writes, since libcurl sees the same
// return value of 0 for both.
struct transfer {
  CURL* handle = nullptr;
  std::string body;
  bool too_large = false;
};

// Collects the body of a successful answer, up to the answer limit; any other answer's body is
// not read.
std::size_t collect_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto* into = static_cast<transfer*>(user);
  long status = 0;
  curl_easy_getinfo(into->handle, CURLINFO_RESPONSE_CODE, &status);
  // Taking fewer bytes than offered makes libcurl end the transfer with a write error. The caller
  // looks at the status before the transfer's result, so the user still reads of the status and
  // not of the write.
  if (!is_success(status)) return 0;
  // The subtraction cannot wrap, because the body never grows past the limit. With 60000 bytes
  // held of 65536, a piece of 5536 still fits and one of 5537 is refused.
  if (size * count > refresh_answer_limit - into->body.size()) {
    into->too_large = true;
    return 0;
  }
  into->body.append(data, size * count);
  return size * count;
}

// Leaving the program ends the wait at once instead of at the time limit.
int give_up_when_leaving(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // Any value but 0 makes libcurl abort the transfer.
  return fw::runtime_stopping() ? 1 : 0;
}

// Prefers the detail libcurl wrote for this transfer and falls back to the general text of the
// code when the buffer was left empty.
std::string client_error_text(CURLcode code, const char* detail) {
  if (detail[0] != '\0') return detail;
  return curl_easy_strerror(code);
}

}  // namespace

// Looks the number up in the list of standard phrases. One that is absent keeps its number, so 306
// gives "306 <unknown status code>".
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

// Every failure before renew_access_token leaves the cached session as it was, so the old token
// stays in use. An empty optional is not a failure: the backend renewed a session that is no
// longer the cached one.
fw::result<std::optional<std::string>> refresh_access_token(
    const fw::app_handle& app, const refresh_request_settings& settings) {
  const auto state = auth_state_of(app);
  if (!state) return fw::error{lock_failed_text};
  // A copy, since the record may be replaced once the lock is released. It is also the proof,
  // passed on at the end, of which session the renewal belongs to.
  std::string refresh_token;
  {
    auto held = state->lock();
    if (held.broken()) return fw::error{lock_failed_text};
    if (!held.record()) return fw::error{no_auth_data_text};
    refresh_token = held.record()->refresh_token;
  }

  static std::once_flag curl_ready;
  // Renewals can run at the same time on different threads, and libcurl's global set-up must be
  // done once before the first handle is made.
  std::call_once(curl_ready, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  std::unique_ptr<CURL, curl_easy_free> handle(curl_easy_init());
  if (!handle) return fw::error{"Failed to refresh token: the HTTP client could not start"};
  std::string request_body = "{\"refresh_token\":";
  append_json_string(request_body, refresh_token);
  request_body += '}';
  const std::string url = settings.base_url + "/user/refresh";
  std::unique_ptr<curl_slist, curl_list_free> headers(
      curl_slist_append(nullptr, "Content-Type: application/json"));
  // The handle keeps pointers to `received`, `detail`, `request_body` and the header list and does
  // not copy them, so all four must stay alive and in place until the transfer has ended.
  transfer received{handle.get(), {}, false};
  char detail[CURL_ERROR_SIZE] = {};

  CURL* h = handle.get();
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  // A base URL with another scheme, such as file, makes the transfer fail instead of being opened.
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_POSTFIELDS, request_body.c_str());
  // The explicit size spares libcurl from measuring the body as a C string.
  curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_body.size()));
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collect_body);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &received);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, detail);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // commands run on worker threads
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(settings.connect_timeout.count()));
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.total_timeout.count()));
  // libcurl calls the progress function only when progress is switched on, which it is not by
  // default.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, give_up_when_leaving);
  // An answer that says it is too long is refused before its body is read.
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(refresh_answer_limit));

  const CURLcode sent = curl_easy_perform(h);
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  // Status 0 means that no answer arrived, for instance after a failed connection, a time-out or
  // an abort while leaving. From here on there is a status to report.
  if (status == 0) {
    return fw::error{"Failed to refresh token: " + client_error_text(sent, detail)};
  }
  // Must come before the checks of `sent`, because collect_body breaks off the transfer of a
  // refused answer. Redirects are not followed, so a 302 ends here as well.
  if (!is_success(status)) {
    return fw::error{"Refresh token failed with status: " + status_with_reason(status)};
  }
  // The limit can be hit in two ways: libcurl refuses an announced length, or collect_body stops a
  // body that grows too long. The second shows in `sent` only as a write error, so the general
  // check has to come after this one.
  if (received.too_large || sent == CURLE_FILESIZE_EXCEEDED) {
    return fw::error{"Failed to parse refresh response: the answer is larger than " +
                     std::to_string(refresh_answer_limit) + " bytes"};
  }
  if (sent != CURLE_OK) {
    return fw::error{"Failed to parse refresh response: " + client_error_text(sent, detail)};
  }
  auto answer = parse_refresh_response(received.body);
  if (!answer) return fw::error{"Failed to parse refresh response: " + answer.failure().text};

  std::string access_token = std::move(answer).value().access_token;
  // Checked before the cache is touched, so that an unusable token cannot displace the present
  // one. A token of 8192 bytes passes, one of 8193 does not.
  if (access_token.size() > access_token_limit) {
    return fw::error{"Failed to parse refresh response: the access token is longer than " +
                     std::to_string(access_token_limit) + " bytes"};
  }
  // Passes a copy of the token, as the same string is returned to the caller below.
  auto taken = renew_access_token(app, access_token, refresh_token);
  if (!taken) return taken.failure();
  if (!taken.value()) return std::optional<std::string>{};
  return std::optional<std::string>{std::move(access_token)};
}

void refresh_access_token(fw::invocation& call) {
  // Only the base URL is given, so the time limits keep their defaults of 10 seconds to connect
  // and 30 in total.
  auto renewed = refresh_access_token(fw::framework_arg_app_handle(call),
                                      refresh_request_settings{velunta::settings::backend_url});
  if (!renewed) return fw::framework_reply(call, renewed.failure());
  if (!renewed.value()) return fw::framework_reply(call, nlohmann::json(nullptr));
  fw::framework_reply(call, nlohmann::json(*std::move(renewed).value()));
}

}  // namespace velunta::session
