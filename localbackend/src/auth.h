#pragma once
// Accounts and sessions: sign-up, login, access-token renewal and the bearer check.

#include <httplib.h>

#include <optional>
#include <string>

#include "backend_state.h"

namespace localbackend {

namespace texts {
inline constexpr const char* token_refused = "Sessão expirada. Faça login novamente.";
}

// The account of a live bearer access token, or nothing when the token is missing, unknown or
// expired.
std::optional<std::string> authenticate(connection& db, const httplib::Request& req, millis now);

// Creates a session for the account and answers the login body
// {access_token, refresh_token, user:{id,name,email}}.
json open_session(connection& db, const std::string& user_id, millis access_lifetime, millis now);

// Finds the account of an e-mail address or creates one without a password (Google sign-in).
std::string account_for_email(connection& db, const std::string& email, const std::string& name,
                              millis now);

void add_auth_routes(httplib::Server& server, backend_state& state);

}  // namespace localbackend
