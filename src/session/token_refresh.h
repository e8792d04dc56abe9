#pragma once
// Renewing the access token: the cached refresh token is posted to the backend's
// "/user/refresh", and the answer's access token replaces the cached one (and the file's).

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "framework/app_handle.h"
#include "framework/invocation.h"
#include "framework/result.h"

namespace velunta::session {

// The longest access token taken. The page sends it in an "Authorization: Bearer" header, and
// servers refuse a header line longer than about 8 KiB (common defaults are 8 KiB a line, 16 KiB
// for all headers together), so a longer token could never be used; kept, it would only break
// every request after it.
inline constexpr std::size_t access_token_limit = 8 * 1024;
// The most read of the renewal's answer: one small object whose token is within the limit above,
// with room for other members the backend adds.
inline constexpr std::size_t refresh_answer_limit = 64 * 1024;

struct refresh_request_settings {
  std::string base_url;  // an origin, no trailing solidus
  // A backend that never answers must not hold the command (and the page's call) forever.
  std::chrono::milliseconds connect_timeout{10'000};
  std::chrono::milliseconds total_timeout{30'000};
};

// The command: the backend base URL of the build settings.
void refresh_access_token(fw::invocation& call);

// The command's body: the new access token, or the answer's error text. A renewal whose session
// was replaced by another sign-in while the request was under way is dropped: nothing changes and
// the answer holds no token (the command answers null, and the page asks again).
fw::result<std::optional<std::string>> refresh_access_token(
    const fw::app_handle& app, const refresh_request_settings& settings);

// "401 Unauthorized"; a number without a standard phrase gets "<unknown status code>".
std::string status_with_reason(long status);

}  // namespace velunta::session
