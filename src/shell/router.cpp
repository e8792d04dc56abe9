/*
 * Finds the command a call names and starts its body as a task that owns the call.
 */
#include "shell/router.h"

#include <utility>

#include "framework/runtime.h"

namespace velunta::shell {

bool route_command(std::span<const command_entry> commands, fw::invocation&& call) {
  for (const auto& entry : commands) {
    // Comparing lengths first rejects most names without reading them.
    if (entry.name.size() != call.name.size() || entry.name != call.name) continue;
    // The call is moved only after a match, which keeps it intact when false is returned. Its name
    // must not be read afterwards, hence the return below.
    fw::unique_task task([body = entry.body, taken = std::move(call)]() mutable { body(taken); });
    if (entry.blocking) {
      fw::runtime_spawn_blocking(std::move(task));
    } else {
      fw::runtime_spawn(std::move(task));
    }
    return true;
  }
  return false;
}

bool dispatch_command(fw::invocation&& call) {
  return route_command(command_table(), std::move(call));
}

}  // namespace velunta::shell
