/*
 * Ties each command name the page can call to the function that answers it, in one constant list
 * that the router searches from the front.
 */
#include "shell/command_table.h"

#include <array>

#include "focus/task_window_commands.h"
#include "links/open_url.h"
#include "session/session_commands.h"
#include "session/token_refresh.h"

namespace velunta::shell {

std::span<const command_entry> command_table() {
  // Static because the returned span points into the array. The type of `body` picks the overload
  // of refresh_access_token that takes an invocation. That entry alone is marked blocking, as it
  // waits for the backend.
  static constexpr std::array commands{
      command_entry{"store_auth_data", session::store_auth_data},
      command_entry{"get_auth_data", session::get_auth_data},
      command_entry{"clear_auth_data", session::clear_auth_data},
      command_entry{"is_authenticated", session::is_authenticated},
      command_entry{"update_access_token", session::update_access_token_command},
      command_entry{"refresh_access_token", session::refresh_access_token, true},
      command_entry{"open_task_window", focus::open_task_window},
      command_entry{"is_task_window_open", focus::is_task_window_open},
      command_entry{"resize_task_window", focus::resize_task_window},
      command_entry{"close_task_window", focus::close_task_window},
      command_entry{"open_url", links::open_url},
  };
  return commands;
}

}  // namespace velunta::shell
