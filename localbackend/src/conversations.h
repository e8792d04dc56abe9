#pragma once
// The assistant's conversations: listing, messages with rule-based answers, and committing the
// approved drafts as tasks and schedules.

#include <httplib.h>

#include "backend_state.h"

namespace localbackend {

void add_conversation_routes(httplib::Server& server, backend_state& state);

}  // namespace localbackend
