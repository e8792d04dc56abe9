#pragma once
// The commands through which a page controls the focus window. Nothing is remembered between
// calls: each command looks the window up by its label when it runs.

#include "framework/invocation.h"

namespace velunta::focus {

// Argument `taskData` (a TaskData); shows and focuses the window; answers null.
void open_task_window(fw::invocation& call);
// No arguments; answers whether the window is visible (false when it is missing or the query
// fails), never an error.
void is_task_window_open(fw::invocation& call);
// Arguments `width` and `height` (logical pixels); fixes the window at that size; answers null.
void resize_task_window(fw::invocation& call);
// No arguments; hides the window (it is never destroyed); answers null.
void close_task_window(fw::invocation& call);

}  // namespace velunta::focus
