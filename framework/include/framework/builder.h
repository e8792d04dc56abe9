#pragma once
// Assembly: the application builder and the run.

#include <functional>
#include <memory>

#include "framework/app_context.h"
#include "framework/app_handle.h"
#include "framework/invocation.h"
#include "framework/plugin.h"
#include "framework/result.h"

namespace fw {

using setup_hook = std::function<status(const app_handle& app)>;

// The window system behind the framework: gtk (real) or headless (tests).
class backend;

class framework_builder {
 public:
  framework_builder();
  framework_builder(framework_builder&&) noexcept;
  framework_builder& operator=(framework_builder&&) noexcept;
  ~framework_builder();

  // Internal; use the free functions below.
  struct parts;
  std::unique_ptr<parts> impl;
};

framework_builder framework_builder_new();
void framework_builder_set_command_handler(framework_builder& builder, command_handler handler);
void framework_builder_add_plugin(framework_builder& builder, std::unique_ptr<plugin> added);
void framework_builder_set_setup_hook(framework_builder& builder, setup_hook hook);
// Which window system to run on; the default is the GTK backend.
void framework_builder_set_backend(framework_builder& builder, std::unique_ptr<backend> chosen);

// Builds the application, creates every configured window whose create flag is set (in list
// order) on the loop's first turn, calls the setup hook, then runs the loop on the calling
// thread. The loop ends the process when its last window has been destroyed; the function
// returns only on failure.
status framework_builder_run(framework_builder builder, app_context context);

}  // namespace fw
