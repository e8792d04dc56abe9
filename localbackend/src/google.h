#pragma once
// Google, simulated: sign-in and calendar consent through local consent pages, and seeded
// calendars whose events are made up deterministically for every day.

#include <httplib.h>

#include <string>
#include <vector>

#include "backend_state.h"

namespace localbackend {

struct google_account {
  std::string name;
  std::string email;
};

// Records the user's decision on a pending consent; a calendar approval links the calendars.
// Answers 404 when the state is unknown, expired or already decided.
reply decide_consent(backend_state& state, const std::string& consent_state, bool approved,
                     const google_account& account);

// Forces (or lifts) the re-authorisation answer of the user's events.
reply set_google_reauth(backend_state& state, const std::string& email, bool required);

struct google_event {
  std::string id;
  std::string calendar_id;
  std::string title;
  millis start;
  millis end;
};
// The seeded events of the chosen calendars (empty = all) that overlap [from, to).
std::vector<google_event> seeded_events(millis from, millis to,
                                        const std::vector<std::string>& calendar_ids);

void add_google_sign_in_routes(httplib::Server& server, backend_state& state);
void add_google_calendar_routes(httplib::Server& server, backend_state& state);

}  // namespace localbackend
