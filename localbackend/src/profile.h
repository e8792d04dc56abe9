#pragma once
// The signed-in user's profile, routines (blocked pauses and preferences) and the onboarding's
// completion.

#include <httplib.h>

#include <optional>
#include <string>
#include <vector>

#include "backend_state.h"

namespace localbackend {

struct routine_row {
  std::string name;
  std::optional<int> start_minutes;  // minutes of the day
  std::optional<int> end_minutes;
  std::string kind;
  std::vector<int> days_of_week;  // empty = every day
};

// The user's day window in minutes of the day, when both ends are set.
struct day_window {
  int start_minutes;
  int end_minutes;
};
std::optional<day_window> user_day_window(connection& db, const std::string& user_id);
std::vector<routine_row> blocked_routines(connection& db, const std::string& user_id);

void add_profile_routes(httplib::Server& server, backend_state& state);

}  // namespace localbackend
