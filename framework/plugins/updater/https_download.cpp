#include "updater/https_download.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <string>

#include "framework/runtime.h"

namespace fw {
namespace {

struct curl_deleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct slist_deleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

struct transfer {
  CURL* handle = nullptr;
  const download_observer* observer = nullptr;
  std::uint64_t size_limit = 0;
  std::vector<std::uint8_t> body;
  bool started = false;
  bool too_large = false;
};

void announce_start(transfer& t) {
  if (t.started) return;
  t.started = true;
  if (!t.observer->started) return;
  curl_off_t length = -1;
  curl_easy_getinfo(t.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  t.observer->started(length >= 0 ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(length))
                                  : std::nullopt);
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<transfer*>(user);
  const std::size_t length = size * count;
  if (length > t.size_limit - t.body.size()) {
    t.too_large = true;
    return CURL_WRITEFUNC_ERROR;
  }
  announce_start(t);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
  t.body.insert(t.body.end(), bytes, bytes + length);
  if (t.observer->chunk) t.observer->chunk({bytes, length});
  return length;
}

int give_up_when_leaving(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return runtime_stopping() ? 1 : 0;
}

void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

fw::result<std::vector<std::uint8_t>> https_get(const std::string& url,
                                                const download_options& options,
                                                const download_observer& observer) {
  global_init();
  std::unique_ptr<CURL, curl_deleter> handle(curl_easy_init());
  if (!handle) return fw::error{"could not start an HTTP transfer"};
  std::unique_ptr<curl_slist, slist_deleter> headers;
  if (!options.accept.empty()) {
    headers.reset(curl_slist_append(nullptr, ("Accept: " + options.accept).c_str()));
  }

  transfer t{handle.get(), &observer, options.size_limit, {}, false, false};
  char message[CURL_ERROR_SIZE] = "";
  CURL* h = handle.get();
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  // A stalled transfer ends within a minute, a slow one at its deadline.
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 30L);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, 60L);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(options.deadline.count() * 1000));
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, give_up_when_leaving);
  curl_easy_setopt(h, CURLOPT_USERAGENT, "Velunta-Updater");
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, message);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.size_limit));
  if (headers) curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
  if (!options.ca_file.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, options.ca_file.c_str());

  const CURLcode code = curl_easy_perform(h);
  if (t.too_large || code == CURLE_FILESIZE_EXCEEDED) {
    return fw::error{"request to " + url + " failed: the answer is larger than " +
                     std::to_string(options.size_limit) + " bytes"};
  }
  if (code != CURLE_OK) {
    return fw::error{"request to " + url + " failed: " +
                     (message[0] != '\0' ? std::string(message) : curl_easy_strerror(code))};
  }
  announce_start(t);  // an empty body still starts (and ends) the transfer
  return std::move(t.body);
}

}  // namespace fw
