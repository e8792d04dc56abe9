#pragma once
// The "process" framework module: "process.restart" starts the program again and ends this
// process.

#include <memory>
#include <string>

#include "framework/plugin.h"
#include "process/relaunch.h"

namespace fw {

struct process_plugin_options {
  std::string executable;  // empty: this process's own executable
  exit_step exit;          // empty: end_this_process
};

std::unique_ptr<plugin> process_plugin_init(process_plugin_options options = {});

}  // namespace fw
