/*
 * Runs one blocking libcurl transfer on the calling thread and gathers its outcome in an
 * http_answer. A transfer record on the stack links the request to the C callbacks: on_body checks
 * status and size, tells the observer and appends to the body, while the progress callback ends
 * the transfer once the runtime is stopping. After curl_easy_perform returns, the status is read
 * whatever the result, and an error code becomes the answer's failure text.
 */
#include "framework/io/http_exchange.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "framework/runtime.h"

namespace fw {
namespace {

struct curl_easy_free {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct curl_list_free {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

bool is_success(long status) { return status >= 200 && status <= 299; }

struct transfer {
  CURL* handle = nullptr;
  // Borrowed from the caller of http_exchange, whose observer outlives the blocking transfer.
  const http_observer* observer = nullptr;
  std::uint64_t size_limit = 0;
  http_answer answer;
  bool started = false;
};

void announce_start(transfer& t) {
  if (t.started) return;
  t.started = true;
  // Either observer callback may be left empty, and calling an empty std::function would throw.
  if (!t.observer->started) return;
  // libcurl reports -1 when the server stated no length, which becomes nullopt below.
  curl_off_t length = -1;
  curl_easy_getinfo(t.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  t.observer->started(length >= 0 ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(length))
                                  : std::nullopt);
}

// libcurl calls this for each piece of the body; returning anything but the piece's length ends
// the transfer.
std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<transfer*>(user);
  long status = 0;
  curl_easy_getinfo(t.handle, CURLINFO_RESPONSE_CODE, &status);
  // Reached, for example, by a redirect with a body when redirects are not followed.
  if (!is_success(status)) return CURL_WRITEFUNC_ERROR;
  const std::size_t length = size * count;
  // The stored body never exceeds the limit, so the subtraction cannot wrap, whereas adding the
  // lengths could overflow. With a limit of 100 and 90 bytes stored, a piece of 20 is refused
  // because 20 > 10. A limit of 0 refuses the first non-empty piece.
  if (length > t.size_limit - t.answer.body.size()) {
    t.answer.too_large = true;
    return CURL_WRITEFUNC_ERROR;
  }
  // Comes before the piece is handed on, so the observer sees `started` ahead of the first
  // `chunk`.
  announce_start(t);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
  t.answer.body.insert(t.answer.body.end(), bytes, bytes + length);
  if (t.observer->chunk) t.observer->chunk({bytes, length});
  return length;
}

// A nonzero return makes libcurl abort the transfer.
int give_up_when_leaving(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return runtime_stopping() ? 1 : 0;
}

// Exchanges may begin on several threads at once; call_once lets one initialise libcurl while the
// others wait.
void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

fw::result<http_answer> http_exchange(const http_request& request, const http_observer& observer) {
  global_init();
  std::unique_ptr<CURL, curl_easy_free> handle(curl_easy_init());
  if (!handle) return fw::error{"the HTTP client could not start"};
  std::unique_ptr<curl_slist, curl_list_free> headers;
  for (const auto& line : request.headers) {
    curl_slist* longer = curl_slist_append(headers.get(), line.c_str());
    // When the append fails, the old list is untouched and still owned by `headers`, which frees
    // it.
    if (!longer) return fw::error{"the HTTP client could not start"};
    // The append returns the same head once the list is non-empty, so ownership is given up first;
    // reset alone would free the list it had just been given.
    headers.release();
    headers.reset(longer);
  }

  transfer t{handle.get(), &observer, request.size_limit, {}, false};
  char message[CURL_ERROR_SIZE] = "";
  CURL* h = handle.get();
  curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, request.protocols.c_str());
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, request.protocols.c_str());
  if (request.follow_redirects) {
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
  }
  if (request.post_body) {
    // libcurl keeps this pointer without copying; the request outlives the transfer. The explicit
    // size below lets a body containing zero bytes go out whole.
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.post_body->c_str());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.post_body->size()));
  }
  if (headers) curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
  if (!request.user_agent.empty()) {
    curl_easy_setopt(h, CURLOPT_USERAGENT, request.user_agent.c_str());
  }
  if (!request.ca_file.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, request.ca_file.c_str());
  curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // transfers run on worker threads
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(request.connect_timeout.count()));
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(request.deadline.count()));
  if (request.stall_limit.count() > 0) {
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.stall_limit.count()));
  }
  // Progress reporting is off by default, and give_up_when_leaving would then not be called.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, give_up_when_leaving);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, message);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
  // Refuses a stated length that is too long before the body arrives. libcurl takes 0 as no limit,
  // which leaves that case to on_body.
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.size_limit));

  const CURLcode code = curl_easy_perform(h);
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &t.answer.status);
  // on_body was not the one to refuse here, so the flag is set now.
  if (code == CURLE_FILESIZE_EXCEEDED) t.answer.too_large = true;
  if (code != CURLE_OK) {
    // The error buffer can stay empty for some errors; the code's general text is used then.
    t.answer.failure = message[0] != '\0' ? std::string(message) : curl_easy_strerror(code);
  } else {
    announce_start(t);  // an empty body still starts (and ends) the transfer
  }
  // A member is not moved implicitly on return, so without std::move the whole body would be
  // copied.
  return std::move(t.answer);
}

}  // namespace fw
