/*
 * Implements the commands that show, query, resize and hide the task window, each running as one
 * pass from arguments to window calls to an answer. Arguments are read before the window is looked
 * up, so a malformed one is refused without touching it. Every path replies exactly once, and an
 * error reply is followed by an immediate return.
 */
#include "focus/task_window_commands.h"

#include <cmath>
#include <string>

#include "focus/close_to_hide.h"
#include "focus/task_data.h"
#include "framework/windows.h"

namespace velunta::focus {

namespace {

// Smaller requests are ignored, and the window keeps the size it has.
constexpr double smallest_height = 120.0;
constexpr double smallest_width = 200.0;

void answer_null(fw::invocation& call) { fw::framework_reply(call, nlohmann::json(nullptr)); }

// The prefix names the step that failed, and the window call's own text follows it.
void answer_failure(fw::invocation& call, const std::string& prefix, const fw::status& failed) {
  fw::framework_reply(call, fw::error{prefix + failed.failure().text});
}

}  // namespace

void open_task_window(fw::invocation& call) {
  const fw::app_handle& app = fw::framework_arg_app_handle(call);
  const auto task = fw::framework_arg_record<TaskData>(call, "taskData", task_data_from_value);
  if (!task) {
    fw::framework_reply(call, task.failure());
    return;
  }
  const auto window = fw::framework_get_window(app, task_window_label);
  if (!window) {
    fw::framework_reply(call, fw::error{"Task window not found in configuration"});
    return;
  }
  // Showing comes before focusing and is not undone: if focusing fails, the caller gets an error
  // while the window stays shown.
  if (const fw::status shown = fw::window_show(*window); !shown) {
    answer_failure(call, "Failed to show task window: ", shown);
    return;
  }
  if (const fw::status focused = fw::window_set_focus(*window); !focused) {
    answer_failure(call, "Failed to focus task window: ", focused);
    return;
  }
  answer_null(call);
}

void is_task_window_open(fw::invocation& call) {
  const fw::app_handle& app = fw::framework_arg_app_handle(call);
  const auto window = fw::framework_get_window(app, task_window_label);
  if (!window) {
    fw::framework_reply(call, nlohmann::json(false));
    return;
  }
  const auto visible = fw::window_is_visible(*window);
  // Short-circuiting keeps value() from being read on a failed query.
  fw::framework_reply(call, nlohmann::json(visible.ok() && visible.value()));
}

void resize_task_window(fw::invocation& call) {
  const fw::app_handle& app = fw::framework_arg_app_handle(call);
  const auto width = fw::framework_arg_f64(call, "width");
  if (!width) {
    fw::framework_reply(call, width.failure());
    return;
  }
  const auto height = fw::framework_arg_f64(call, "height");
  if (!height) {
    fw::framework_reply(call, height.failure());
    return;
  }
  // NaN compares false with the limits and positive infinity exceeds them, so both need isfinite.
  // The limits themselves pass: 200 by 120 is applied, while 199.5 by 300 leaves the window alone
  // and still answers null.
  if (!std::isfinite(height.value()) || height.value() < smallest_height ||
      !std::isfinite(width.value()) || width.value() < smallest_width) {
    answer_null(call);
    return;
  }
  const auto window = fw::framework_get_window(app, task_window_label);
  if (!window) {
    answer_null(call);
    return;
  }
  // Bounds are cleared first so that they cannot hold the new size back, then set to it so
  // that the user cannot resize the window.
  const fw::logical_size size{width.value(), height.value()};
  (void)fw::window_set_min_size(*window, std::nullopt);
  (void)fw::window_set_max_size(*window, std::nullopt);
  // Only this call's failure is reported; the results of the calls that clear and set the bounds
  // are discarded.
  if (const fw::status resized = fw::window_set_size(*window, size); !resized) {
    answer_failure(call, "Failed to resize task window: ", resized);
    return;
  }
  (void)fw::window_set_min_size(*window, size);
  (void)fw::window_set_max_size(*window, size);
  answer_null(call);
}

void close_task_window(fw::invocation& call) {
  const fw::app_handle& app = fw::framework_arg_app_handle(call);
  const auto window = fw::framework_get_window(app, task_window_label);
  // A missing window already counts as closed, so this answers null where open_task_window answers
  // an error.
  if (!window) {
    answer_null(call);
    return;
  }
  if (const fw::status hidden = fw::window_hide(*window); !hidden) {
    answer_failure(call, "Failed to hide task window: ", hidden);
    return;
  }
  answer_null(call);
}

}  // namespace velunta::focus
