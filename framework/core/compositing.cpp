/*
 * Chooses CPU-only compositing when no listed device is anything but a software renderer, and
 * leaves the engine's default otherwise.
 */
#include "framework/compositing.h"

#include <algorithm>
#include <sstream>

namespace fw {
namespace {

// Mesa names its software renderers (llvmpipe, softpipe) as a device with this extension.
constexpr std::string_view software_device = "EGL_MESA_device_software";

bool is_software(const std::string& extensions) {
  std::istringstream words(extensions);
  std::string word;
  while (words >> word) {
    if (word == software_device) return true;
  }
  return false;
}

}  // namespace

compositing choose_compositing(const std::optional<std::vector<std::string>>& device_extensions) {
  // No list is not the same as an empty one: the first keeps the default, while any_of over an
  // empty list is false and gives cpu_only.
  if (!device_extensions) return compositing::engine_default;
  const bool any_gpu = std::any_of(device_extensions->begin(), device_extensions->end(),
                                   [](const std::string& each) { return !is_software(each); });
  return any_gpu ? compositing::engine_default : compositing::cpu_only;
}

}  // namespace fw
