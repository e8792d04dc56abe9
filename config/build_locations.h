#pragma once
// Where the build finds things: the development server the windows load in a development run,
// the built web interface, and the icon files the package takes.

#include <string>
#include <string_view>
#include <vector>

#include "framework/result.h"

namespace velunta::config {

inline constexpr std::string_view development_url = "http://localhost:5173/";
// Relative to the native project's folder.
inline constexpr std::string_view frontend_dist = "../dist";

// Checks an http(s) URL with a host and an optional port, and gives its normalised form as the
// URL parser writes it (lower-case scheme and host, default port dropped, "/" for an empty path).
fw::result<std::string> parse_development_url(std::string_view text);

// The six bundle icons, relative to the native project's folder, in packaging order.
std::vector<std::string> bundle_icon_paths();

}  // namespace velunta::config
