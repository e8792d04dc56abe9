#include "shell/app_setup.h"

#include "config/window_list.h"
#include "focus/close_to_hide.h"
#include "framework/windows.h"

namespace velunta::shell {
namespace {

// The program ends with its main window: nothing would bring that window back, and a focus
// window left alone would keep the process running unseen.
void end_with_main_window(const fw::app_handle& app) {
  const auto main_window = fw::framework_get_window(app, config::main_window_label);
  if (!main_window) return;
  fw::framework_window_on_event(
      *main_window, [window = fw::framework_window_clone(*main_window)](fw::window_event& event) {
        if (event.kind != fw::window_event_kind::destroyed) return;
        if (const auto alive = window.app()) fw::framework_app_exit(alive);
      });
}

}  // namespace

fw::status setup_app(const fw::app_handle& app) {
  if (const auto task_window = fw::framework_get_window(app, focus::task_window_label)) {
    fw::framework_window_on_event(
        *task_window, [window = fw::framework_window_clone(*task_window)](fw::window_event& event) {
          focus::on_task_window_event(window, event);
        });
  }
  end_with_main_window(app);
  return {};
}

}  // namespace velunta::shell
