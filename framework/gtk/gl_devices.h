#pragma once
// The EGL devices of this machine, as a GL client sees them.

#include <optional>
#include <string>
#include <vector>

namespace fw {

// Each device's extension string; nullopt when EGL cannot list its devices. Loads the EGL
// drivers but opens no display and creates no context, so it takes tens of milliseconds, not
// the second a software renderer needs to start.
std::optional<std::vector<std::string>> egl_device_extensions();

}  // namespace fw
