#pragma once
// The focus window is never destroyed: a close request hides it instead.

#include "framework/windows.h"

namespace velunta::focus {

inline constexpr const char* task_window_label = "task-window";

// Window-event listener attached to the focus window at setup.
void on_task_window_event(const fw::window_handle& window, fw::window_event& event);

}  // namespace velunta::focus
