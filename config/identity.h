#pragma once
// Who the application is: its name, version and reverse-domain identifier (which also names
// its folder in the user's data folder).

#include <string_view>

namespace velunta::config {

inline constexpr std::string_view product_name = "Velunta";
inline constexpr std::string_view product_version = "0.1.18";
inline constexpr std::string_view identifier = "com.mirabex.dev";

}  // namespace velunta::config
