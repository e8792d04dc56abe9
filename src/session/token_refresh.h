#pragma once
// Renewing the access token: the cached refresh token is posted to the backend's
// "/user/refresh", and the answer's access token replaces the cached one (and the file's).

#include <chrono>
#include <string>

#include "framework/framework.h"
#include "framework/result.h"

namespace velunta::session {

struct refresh_request_settings {
  std::string base_url;  // an origin, no trailing solidus
  // A backend that never answers must not hold the command (and the page's call) forever.
  std::chrono::milliseconds connect_timeout{10'000};
  std::chrono::milliseconds total_timeout{30'000};
};

// The command: the backend base URL of the build settings.
void refresh_access_token(fw::invocation& call);

// The command's body: the new access token, or the answer's error text.
fw::result<std::string> refresh_access_token(const fw::app_handle& app,
                                             const refresh_request_settings& settings);

// "401 Unauthorized"; a number without a standard phrase gets "<unknown status code>".
std::string status_with_reason(long status);

}  // namespace velunta::session
