#pragma once
// The system's own commands: exact, case-sensitive names, each with the body that runs as a
// detached task on the runtime and answers through the invocation.

#include <span>
#include <string_view>

#include "framework/invocation.h"

namespace velunta::shell {

struct command_entry {
  std::string_view name;
  void (*body)(fw::invocation& call);
  // Waits on the network: runs beside the runtime so that it cannot hold up the other commands.
  bool blocking = false;
};

std::span<const command_entry> command_table();

}  // namespace velunta::shell
