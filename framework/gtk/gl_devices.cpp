/*
 * Asks EGL for its devices through two extension functions looked up at run time, once the client
 * extensions announce enumeration. An empty vector means that the listing worked but found no
 * device.
 */
#include "gl_devices.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <array>
#include <cstring>

namespace fw {

std::optional<std::vector<std::string>> egl_device_extensions() {
  const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (client == nullptr || std::strstr(client, "EGL_EXT_device_enumeration") == nullptr) {
    return std::nullopt;
  }
  auto query_devices =
      reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
  auto query_string = reinterpret_cast<PFNEGLQUERYDEVICESTRINGEXTPROC>(
      eglGetProcAddress("eglQueryDeviceStringEXT"));
  if (query_devices == nullptr || query_string == nullptr) return std::nullopt;
  // At most 16 devices are listed; `count` receives the number written, so the loop stays within
  // the array.
  std::array<EGLDeviceEXT, 16> devices{};
  EGLint count = 0;
  if (query_devices(static_cast<EGLint>(devices.size()), devices.data(), &count) != EGL_TRUE) {
    return std::nullopt;
  }
  std::vector<std::string> extensions;
  for (EGLint index = 0; index < count; ++index) {
    const char* named = query_string(devices[static_cast<std::size_t>(index)], EGL_EXTENSIONS);
    // A device without a string still gets an entry, keeping one per device.
    extensions.emplace_back(named != nullptr ? named : "");
  }
  return extensions;
}

}  // namespace fw
