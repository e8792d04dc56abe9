#pragma once
// The router of the system's own commands: an exact, case-sensitive match against the command
// table, then the command's body as a detached task on the shared runtime.

#include <span>

#include "framework/invocation.h"
#include "shell/command_table.h"

namespace velunta::shell {

// True when `call` names one of `commands` and its task has been started (the task has taken
// the call and answers it); false otherwise, with the call left untouched.
bool route_command(std::span<const command_entry> commands, fw::invocation&& call);

// Routes over command_table(); the framework builder takes it as the command handler.
bool dispatch_command(fw::invocation&& call);

}  // namespace velunta::shell
