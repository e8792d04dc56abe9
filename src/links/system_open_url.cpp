/*
 * Opens a URL through GIO's default handler unless a replacement function is installed; a mutex
 * guards that function, which is shared by the whole process.
 */
#include "links/system_open_url.h"

#include <gio/gio.h>

#include <memory>
#include <mutex>
#include <utility>

namespace velunta::links {

namespace {

std::mutex replacement_mutex;
url_opener replacement;

struct gerror_deleter {
  void operator()(GError* failure) const { g_error_free(failure); }
};

fw::status launch_default_handler(const std::string& url) {
  GError* raw_failure = nullptr;
  if (g_app_info_launch_default_for_uri(url.c_str(), nullptr, &raw_failure)) return {};
  // The caller owns the GError, and unique_ptr frees it on return; a null pointer is never passed
  // to the deleter.
  const std::unique_ptr<GError, gerror_deleter> failure(raw_failure);
  return fw::error{failure ? failure->message : "no handler could be started"};
}

}  // namespace

fw::status system_open_url(const std::string& url) {
  url_opener opener;
  {
    // The opener is copied under the lock and called after its release, so a replacement may
    // itself call replace_system_open_url without deadlocking.
    const std::lock_guard lock(replacement_mutex);
    opener = replacement;
  }
  return opener ? opener(url) : launch_default_handler(url);
}

void replace_system_open_url(url_opener opener) {
  const std::lock_guard lock(replacement_mutex);
  replacement = std::move(opener);
}

}  // namespace velunta::links
