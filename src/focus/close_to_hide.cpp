/*
 * Turns a close request into hiding the window that is looked up by the task window's label.
 */
#include "close_to_hide.h"

namespace velunta::focus {

void on_task_window_event(const fw::window_handle& window, fw::window_event& event) {
  if (event.kind != fw::window_event_kind::close_requested) return;
  // Done before the lookups, so the close stays prevented even when no app or window is found.
  fw::framework_prevent_close(event);
  const auto app = window.app();
  if (!app) return;
  if (const auto found = fw::framework_get_window(app, task_window_label)) {
    (void)fw::window_hide(*found);
  }
}

}  // namespace velunta::focus
