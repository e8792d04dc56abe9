#include <cstdlib>

#include "application.h"
#include "gtk_backend.h"

namespace fw {

status framework_builder_run(framework_builder builder, app_context context) {
  if (!builder.impl->chosen) framework_builder_set_backend(builder, make_gtk_backend());
  auto assembled = assemble_application(std::move(builder), std::move(context));
  if (!assembled) return assembled.failure();
  if (auto ran = assembled.value()->run(); !ran) return ran;
  // The last window is gone: the process ends with the loop.
  std::exit(EXIT_SUCCESS);
}

}  // namespace fw
