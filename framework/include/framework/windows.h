#pragma once
// Windows by label, and messages to their pages.
//
// Threads: the UI thread runs the event loop; every window and web-view operation runs there.
// Window operations called from elsewhere are posted to it and return at once (failing only when
// the loop is gone); window_is_visible waits for the answer.

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "framework/app_handle.h"
#include "framework/result.h"

namespace fw {

enum class window_event_kind { close_requested, destroyed, focused, unfocused };

struct window_event {
  window_event_kind kind;
  bool close_prevented = false;
};

// Cancels a close request; only meaningful inside a listener for close_requested.
void framework_prevent_close(window_event& event);

// A value handle naming a window by label; copies address the same window.
class window_handle {
 public:
  window_handle(std::weak_ptr<application> app, std::string label);
  const std::string& label() const { return label_; }
  std::shared_ptr<application> app() const { return app_.lock(); }

 private:
  std::weak_ptr<application> app_;
  std::string label_;
};

struct logical_size {
  double width = 0;
  double height = 0;
};

std::optional<window_handle> framework_get_window(const app_handle& app, std::string_view label);
window_handle framework_window_clone(const window_handle& window);

status window_show(const window_handle& window);
status window_hide(const window_handle& window);
status window_set_focus(const window_handle& window);
status window_set_size(const window_handle& window, logical_size size);
status window_set_min_size(const window_handle& window, std::optional<logical_size> size);
status window_set_max_size(const window_handle& window, std::optional<logical_size> size);
result<bool> window_is_visible(const window_handle& window);  // waits for the UI thread

using window_event_listener = std::function<void(window_event& event)>;
// The listener runs on the UI thread.
void framework_window_on_event(const window_handle& window, window_event_listener listener);

// Events to pages: the framework's bus carries named events with JSON payloads to every window.
// Native code of the system's own never emits; plugins use channels for progress.
//
// Delivers `message` to the page-side channel `channel_id` of the window `label`.
status framework_channel_send(const app_handle& app, std::string_view label,
                              std::uint64_t channel_id, const nlohmann::json& message);

}  // namespace fw
