#pragma once
// The setup step the framework runs once its windows exist.

#include "framework/app_handle.h"
#include "framework/result.h"

namespace velunta::shell {

// Binds the focus window's close request to hiding it, when that window exists, and ends the
// program once the main window has been destroyed. Never fails.
fw::status setup_app(const fw::app_handle& app);

}  // namespace velunta::shell
