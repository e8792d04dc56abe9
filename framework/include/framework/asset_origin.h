#pragma once
// The one local origin both windows load the compiled-in web interface from.

namespace fw {

inline constexpr const char* asset_scheme = "velunta";
inline constexpr const char* asset_origin = "velunta://localhost";

}  // namespace fw
