#pragma once
// The headless backend: no display, the same threading model as the real one (a UI thread of its
// own, window operations posted to it, window_is_visible waiting for it). For tests.

#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "framework/app_context.h"
#include "framework/app_handle.h"
#include "framework/builder.h"
#include "framework/result.h"
#include "framework/windows.h"

namespace fw {

struct headless_window_state {
  bool exists = false;  // false once destroyed
  bool visible = false;
  bool focused = false;
  bool maximized = false;
  int pages_loaded = 1;  // its page and each renewal of it
  logical_size size;
  std::optional<logical_size> min_size, max_size;
};

// What a page's call came back with: a value, or the rejection text.
struct page_reply {
  bool ok = false;
  nlohmann::json value;
  std::string error;
};

class headless_app {
 public:
  virtual ~headless_app() = default;  // stops the UI thread
  virtual const app_handle& app() const = 0;
  // A page call from the window `label`, through the same path as a real page's call
  // (router, not-found rejection, permission check for framework operations).
  virtual std::future<page_reply> invoke(const std::string& label, const std::string& name,
                                         nlohmann::json args = nlohmann::json::object()) = 0;
  // A framework operation ("event.emit", "window.toggle_maximize") from the window `label`.
  virtual std::future<page_reply> operate(const std::string& label, const std::string& operation,
                                          nlohmann::json args = nlohmann::json::object()) = 0;
  // A raw bridge message as a page would post it; `trusted` = from the main frame of a page of
  // the asset origin.
  virtual std::future<page_reply> send_page_message(const std::string& label,
                                                    nlohmann::json message, bool trusted) = 0;
  // Messages handed to the page of `label` so far (events, channel messages), oldest first.
  virtual std::vector<nlohmann::json> page_messages(const std::string& label) = 0;
  virtual headless_window_state window_state(const std::string& label) = 0;
  // The window system asks the window to close (as a window manager would).
  virtual void request_close(const std::string& label) = 0;
  // Waits until the UI thread has run everything posted to it, including what that work posted.
  virtual void drain() = 0;
};

// Builds the application like framework_builder_run, but runs its loop on a UI thread of its own
// and returns once the windows exist and the setup hook has run. The builder's backend is
// replaced by the headless one. Failure: the text framework_builder_run would fail with.
result<std::unique_ptr<headless_app>> headless_start(framework_builder builder,
                                                     app_context context);

}  // namespace fw
