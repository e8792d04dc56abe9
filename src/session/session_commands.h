#pragma once
// The session commands: store, read, clear and check the signed-in session, and replace its
// access token. Each body runs as its own task and answers the invocation exactly once.

#include <string>
#include <string_view>

#include "framework/app_handle.h"
#include "framework/invocation.h"
#include "framework/result.h"
#include "session/auth_state.h"

namespace velunta::session {

inline constexpr const char* lock_failed_text = "Failed to lock auth state";
inline constexpr const char* no_auth_data_text = "No auth data found";

void store_auth_data(fw::invocation& call);
void get_auth_data(fw::invocation& call);
void clear_auth_data(fw::invocation& call);
void is_authenticated(fw::invocation& call);
// The command entry of update_access_token: reads `token`, then runs the body below.
void update_access_token_command(fw::invocation& call);

// Replaces the cached session's access token (keeping refresh token and user) and saves the
// file; never fills an empty cache from the file. Fails with lock_failed_text or
// no_auth_data_text.
fw::status update_access_token(const fw::app_handle& app, std::string token);

// The same for a renewal's answer: the token is taken only while the cached session still holds
// the refresh token that was sent for it. Answers false, changing nothing, when another session
// has been stored meanwhile; fails like update_access_token.
fw::result<bool> renew_access_token(const fw::app_handle& app, std::string token,
                                    std::string_view sent_refresh_token);

// The argument reader for a `UserData` argument (an object or a three-element array).
fw::result<UserData> framework_arg_user_data(const fw::invocation& call, std::string_view key);

// The sign-in cache registered at start-up; nullptr when it is missing.
std::shared_ptr<AuthState> auth_state_of(const fw::app_handle& app);

}  // namespace velunta::session
