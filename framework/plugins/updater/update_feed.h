#pragma once
// Reading the update feed: a JSON object with `version`, optional `notes` and `pub_date`, and the
// package's `url` and `signature`, per platform under `platforms` or at the top level.

#include <optional>
#include <string>
#include <string_view>

#include "framework/app_context.h"
#include "framework/result.h"

namespace fw {

// The member of `platforms` this build installs from.
inline constexpr std::string_view update_platform_key = "linux-x86_64";

struct update_release {
  std::string version;  // as written in the feed
  semantic_version parsed_version;
  std::optional<std::string> notes;
  std::optional<std::string> pub_date;
  std::string url;
  std::string signature;  // Base64 of the package's minisign signature file
};

// The feed's text, validated; any missing or malformed member fails the whole answer.
fw::result<update_release> parse_update_feed(std::string_view body);

// RFC 3339 date-time: "2024-05-01T12:30:00Z", "2024-05-01T12:30:00.5-03:00".
bool is_rfc3339_date_time(std::string_view text);

}  // namespace fw
