#pragma once
// The process from its entry to the running event loop.

#include <cstddef>

#include "framework/app_context.h"
#include "framework/builder.h"
#include "framework/result.h"

namespace velunta::shell {

inline constexpr std::size_t context_thread_stack_bytes = 8 * 1024 * 1024;
inline constexpr int start_up_failure_exit_code = 101;

// The steps of start-up that reach outside the shell; tests replace them.
struct start_up_steps {
  fw::embedded_assets (*assets)();
  fw::result<fw::app_context> (*context_main)(fw::embedded_assets);
  fw::status (*run_framework)(fw::framework_builder, fw::app_context);
  std::size_t context_stack = context_thread_stack_bytes;
};

start_up_steps program_start_up_steps();

// Start-up in its fixed order. Returns only if the framework's run returns without error; every
// failure ends the process with exit code 101 after a report on standard error.
void run_start_up(const start_up_steps& steps);

void run();
void app_main();
// The process entry: answers --version and --help (command_line.h) without starting a
// planner; any other arguments are not read.
int entry_point(int argc, char** argv);

}  // namespace velunta::shell
