#pragma once
// The simulated Google consent pages, served over https: the planner opens only https links.

#include <httplib.h>

#include "backend_state.h"

namespace localbackend {

void add_consent_pages(httplib::Server& server, backend_state& state);

}  // namespace localbackend
