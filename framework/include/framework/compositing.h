#pragma once
// Whether a window's web view should composite its page on the GPU. Composited by a software GL
// renderer, every frame of an animation is drawn twice on the CPU (the page, then the whole
// window's composition) and handed to the display server as a full window: drawing the page on
// the CPU alone costs a fraction of that. With a real GPU the engine's compositing keeps
// animations smooth at little cost.

#include <optional>
#include <string>
#include <vector>

namespace fw {

enum class compositing { engine_default, cpu_only };

// From the EGL devices a GL client could render on, each given by its extension string; nullopt
// when the devices cannot be listed (then the engine's own choice stands). No device, or only
// software ones, leaves no GPU to composite on.
compositing choose_compositing(const std::optional<std::vector<std::string>>& device_extensions);

}  // namespace fw
