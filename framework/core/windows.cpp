/*
 * Lets callers act on a window from outside the UI thread. A setter packs its arguments into a
 * lambda that post_window_op queues, so a success status means the work was queued, not that it
 * was done. Queued work carries the window's label and a weak pointer to the application, and does
 * nothing once the application is gone. Only window_is_visible waits for a result.
 */
#include <future>

#include "application.h"

namespace fw {
namespace {

error loop_gone() { return error{"the event loop is no longer running"}; }

// Queues a window operation for the UI thread without waiting for it.
status post_window_op(const window_handle& window,
                      std::function<void(backend&, const std::string&)> operation) {
  const auto app = window.app();
  if (!app) return loop_gone();
  // The GTK backend refuses work before its loop starts as well as after it ends, so a call made
  // too early gets this same error.
  const bool posted =
      app->window_system().post([weak = std::weak_ptr<application>(app), label = window.label(),
                                 operation = std::move(operation)] {
        if (const auto alive = weak.lock()) operation(alive->window_system(), label);
      });
  if (!posted) return loop_gone();
  return {};
}

}  // namespace

window_handle::window_handle(std::weak_ptr<application> app, std::string label)
    : app_(std::move(app)), label_(std::move(label)) {}

void framework_prevent_close(window_event& event) { event.close_prevented = true; }

std::optional<window_handle> framework_get_window(const app_handle& app, std::string_view label) {
  const std::string name(label);
  // The label is checked only now. The handle keeps a name, not the window, so once the window is
  // destroyed the GTK backend finds no match and the operation quietly does nothing.
  if (!app || !app->has_window(name)) return std::nullopt;
  return window_handle(app, name);
}

window_handle framework_window_clone(const window_handle& window) { return window; }

status window_show(const window_handle& window) {
  return post_window_op(window, [](backend& ui, const std::string& label) { ui.show(label); });
}

status window_hide(const window_handle& window) {
  return post_window_op(window, [](backend& ui, const std::string& label) { ui.hide(label); });
}

status window_set_focus(const window_handle& window) {
  return post_window_op(window, [](backend& ui, const std::string& label) { ui.focus(label); });
}

status window_set_size(const window_handle& window, logical_size size) {
  return post_window_op(
      window, [size](backend& ui, const std::string& label) { ui.set_size(label, size); });
}

status window_set_min_size(const window_handle& window, std::optional<logical_size> size) {
  return post_window_op(
      window, [size](backend& ui, const std::string& label) { ui.set_min_size(label, size); });
}

status window_set_max_size(const window_handle& window, std::optional<logical_size> size) {
  return post_window_op(
      window, [size](backend& ui, const std::string& label) { ui.set_max_size(label, size); });
}

result<bool> window_is_visible(const window_handle& window) {
  const auto app = window.app();
  if (!app) return loop_gone();
  backend& ui = app->window_system();
  // Posted work runs on this very thread, so waiting for it here would block the loop that has to
  // run it.
  if (ui.on_ui_thread()) return ui.is_visible(window.label());
  // If the loop drops the work unrun, the promise breaks and the wait ends with an error.
  auto answer = std::make_shared<std::promise<bool>>();
  // The future is taken before the promise moves into the lambda, so that only the queued work
  // keeps the promise alive. If the application is gone, no value is set and destroying the lambda
  // ends the wait.
  auto visible = answer->get_future();
  const bool posted = ui.post(
      [answer = std::move(answer), weak = std::weak_ptr<application>(app), label = window.label()] {
        if (const auto alive = weak.lock())
          answer->set_value(alive->window_system().is_visible(label));
      });
  if (!posted) return loop_gone();
  try {
    return visible.get();
  } catch (const std::future_error&) {
    return loop_gone();
  }
}

void framework_window_on_event(const window_handle& window, window_event_listener listener) {
  if (const auto app = window.app()) app->add_listener(window.label(), std::move(listener));
}

status framework_channel_send(const app_handle& app, std::string_view label,
                              std::uint64_t channel_id, const nlohmann::json& message) {
  if (!app) return loop_gone();
  // Message 5 on channel 7 is delivered as {"type":"channel","channel":7,"message":5}.
  nlohmann::json delivered{{"type", "channel"}, {"channel", channel_id}, {"message", message}};
  const bool posted = app->run_on_ui(
      [weak = std::weak_ptr<application>(app), label = std::string(label), delivered] {
        if (const auto alive = weak.lock()) alive->window_system().deliver(label, delivered);
      });
  if (!posted) return loop_gone();
  return {};
}

}  // namespace fw
