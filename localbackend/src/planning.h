#pragma once
// The planning endpoints: tasks, schedules and categories.

#include <httplib.h>

#include "backend_state.h"

namespace localbackend {

void add_planning_routes(httplib::Server& server, backend_state& state);

}  // namespace localbackend
