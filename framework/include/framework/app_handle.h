#pragma once
// The running application as its commands, setup hook and plugins see it: one shared handle,
// and what can be asked of the application as a whole.

#include <memory>
#include <string>

#include "framework/app_context.h"

namespace fw {

class application;  // backend-independent core, shared by every handle
using app_handle = std::shared_ptr<application>;

// Ends the application from the UI thread's next turn: every window is destroyed, whatever its
// listeners would do with a close request, and the loop ends once the pages' stored data has
// been written, which ends the process.
void framework_app_exit(const app_handle& app);

// The per-user application-data folder joined with the configuration's identifier
// (the XDG user data folder here).
std::string framework_app_data_dir(const app_handle& app);

// The configuration the application was built with.
const app_context& framework_app_context(const app_handle& app);

}  // namespace fw
