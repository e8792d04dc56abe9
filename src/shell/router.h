#pragma once
// The router of the system's own commands: an exact, case-sensitive match against the command
// table, then the command's body as a detached task on the shared runtime.

#include <span>

#include "framework/framework.h"
#include "shell/command_table.h"

namespace velunta::shell {

// True when `call` names one of `commands` and its task has been started (the task now owns
// the call and answers it); false otherwise, with the call left untouched.
bool route_command(std::span<const command_entry> commands, fw::invocation& call);

// Routes over command_table().
bool dispatch_command(fw::invocation& call);

// The router in the calling form the framework builder takes.
fw::command_handler dispatch_command_once();

}  // namespace velunta::shell
