#pragma once
// Starting the program (again) and ending this process: restart and the end of an update.

#include <functional>
#include <string>

#include "framework/result.h"

namespace fw {

// This process's executable, resolved now (once it is replaced on disk the link no longer
// names the file).
fw::result<std::string> current_executable_path();

// Starts `executable` as a new process (no shell), with this process's environment and the
// executable as its only argument.
fw::status spawn_program(const std::string& executable);

// How this process ends once its successor runs. The default flushes the standard streams and
// exits at once from whichever thread calls it; tests put a recorder in its place.
using exit_step = std::function<void()>;
void end_this_process();

}  // namespace fw
