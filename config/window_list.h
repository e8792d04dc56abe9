#pragma once
// The two windows the framework creates at start-up: the planner and the focus window.

#include <string_view>
#include <vector>

#include "framework/app_context.h"

namespace velunta::config {

inline constexpr std::string_view main_window_label = "main";
inline constexpr std::string_view task_window_label = "task-window";

// `main` first, then `task-window`; the main window is titled with the product name.
std::vector<fw::window_settings> window_list();

}  // namespace velunta::config
