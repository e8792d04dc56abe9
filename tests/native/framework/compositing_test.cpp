/*
 * Checks how a list of EGL devices decides between CPU-only compositing and the engine's default,
 * using a table with one extension string per device.
 */
#include "framework/compositing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using fw::choose_compositing;
using fw::compositing;

// The two strings share EGL_EXT_device_drm_render_node, so a render node alone does not make a
// device a GPU. The software device is told by EGL_MESA_device_software as a whole word.
constexpr const char* software = "EGL_MESA_device_software EGL_EXT_device_drm_render_node";
constexpr const char* gpu = "EGL_EXT_device_drm EGL_EXT_device_drm_render_node";

TEST(Compositing, FollowsTheDevicesAGlClientCouldRenderOn) {
  const struct {
    const char* name;
    // nullopt means the list could not be had and keeps the engine default, while an empty list
    // gives cpu_only.
    std::optional<std::vector<std::string>> devices;
    compositing expected;
  } cases[] = {
      {"a virtual display: Mesa's software device only", std::vector<std::string>{software},
       compositing::cpu_only},
      {"no device at all", std::vector<std::string>{}, compositing::cpu_only},
      {"a GPU beside the software device", std::vector<std::string>{software, gpu},
       compositing::engine_default},
      {"a GPU whose driver names no extension", std::vector<std::string>{""},
       compositing::engine_default},
      {"the name inside a longer one is not the software device",
       std::vector<std::string>{"EGL_MESA_device_software_v2"}, compositing::engine_default},
      {"devices that cannot be listed", std::nullopt, compositing::engine_default},
  };
  for (const auto& c : cases) EXPECT_EQ(choose_compositing(c.devices), c.expected) << c.name;
}

}  // namespace
