#pragma once
// Controls that tests use to play the parts of the outside world (the user in the Google consent
// page, the clock of access tokens, the speech model). Only mounted in test mode.

#include <httplib.h>

#include "backend_state.h"

namespace localbackend {

void add_test_controls(httplib::Server& server, backend_state& state);

}  // namespace localbackend
