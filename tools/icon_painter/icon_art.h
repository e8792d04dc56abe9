#pragma once
// The application's picture: a dark, blue-tinted rounded square holding a shaded lavender sphere
// that glows softly in its centre, transparent outside the rounding.

#include <cstdint>
#include <vector>

namespace velunta::tools {

struct rgba_image {
  int size = 0;                      // width = height
  std::vector<std::uint8_t> pixels;  // size * size * 4, red, green, blue, alpha; rows top down
};

// Painted afresh at each size (supersampled) rather than scaled, so small icons stay crisp.
rgba_image paint_icon(int size);

}  // namespace velunta::tools
