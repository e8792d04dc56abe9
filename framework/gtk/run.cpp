#include <cstdlib>

#include "application.h"
#include "framework/builder.h"
#include "framework/runtime.h"
#include "gtk_backend.h"

namespace fw {

status framework_builder_run(framework_builder builder, app_context context) {
  if (!builder.impl->chosen) framework_builder_set_backend(builder, make_gtk_backend());
  auto assembled = assemble_application(std::move(builder), std::move(context));
  if (!assembled) return assembled.failure();
  // The loop ends once the last window is gone, having dropped the work still queued for it.
  if (auto ran = assembled.value()->run(); !ran) return ran;
  // The tasks still under way are told to give up their network waits, and are waited for, so
  // that no worker runs while the process's static objects are destroyed.
  runtime_shutdown();
  std::exit(EXIT_SUCCESS);
}

}  // namespace fw
