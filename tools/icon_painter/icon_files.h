#pragma once
// The icon file formats the package ships: PNG, Windows .ico and Apple .icns (both holding
// PNG-compressed images).

#include <cstdint>
#include <vector>

#include "framework/result.h"
#include "icon_art.h"

namespace velunta::tools {

using bytes = std::vector<std::uint8_t>;

// 8-bit RGBA, non-interlaced.
fw::result<bytes> encode_png(const rgba_image& image);

// One entry per image, in the order given; every image 32 bits per pixel, at most 256 wide.
fw::result<bytes> encode_ico(const std::vector<rgba_image>& images);

// Sizes 16, 32, 64, 128, 256, 512 and 1024 have an .icns type; others are refused.
fw::result<bytes> encode_icns(const std::vector<rgba_image>& images);

}  // namespace velunta::tools
