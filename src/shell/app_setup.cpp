#include "shell/app_setup.h"

#include "focus/close_to_hide.h"

namespace velunta::shell {

fw::status setup_app(const fw::app_handle& app) {
  const auto task_window = fw::framework_get_window(app, focus::task_window_label);
  if (!task_window) return {};
  fw::framework_window_on_event(
      *task_window, [window = fw::framework_window_clone(*task_window)](fw::window_event& event) {
        focus::on_task_window_event(window, event);
      });
  return {};
}

}  // namespace velunta::shell
