#include "icon_art.h"

#include <algorithm>
#include <cmath>

namespace velunta::tools {
namespace {

struct colour {
  double r = 0, g = 0, b = 0;
};

colour mix(colour a, colour b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

colour add(colour a, colour b, double weight) {
  return {a.r + b.r * weight, a.g + b.g * weight, a.b + b.b * weight};
}

constexpr double corner_radius = 0.22;
constexpr double sphere_radius = 0.29;
constexpr colour background_top{20, 22, 40};
constexpr colour background_bottom{9, 10, 22};
constexpr colour lavender{178, 158, 244};
constexpr colour lavender_shadow{58, 44, 112};
constexpr colour glow{196, 178, 255};
constexpr colour core{246, 240, 255};

// Signed distance to the rounded square filling the unit canvas (negative inside).
double rounded_square_distance(double x, double y) {
  const double qx = std::abs(x - 0.5) - (0.5 - corner_radius);
  const double qy = std::abs(y - 0.5) - (0.5 - corner_radius);
  const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
  return outside + std::min(std::max(qx, qy), 0.0) - corner_radius;
}

// The colour at one point of the unit canvas, inside the rounded square.
colour shade(double x, double y) {
  const double dx = (x - 0.5) / sphere_radius;
  const double dy = (y - 0.5) / sphere_radius;
  const double from_centre = std::hypot(dx, dy);

  colour background = mix(background_top, background_bottom, y);
  // A halo around the sphere, fading into the dark square.
  background = add(background, glow, 0.30 * std::exp(-std::pow((from_centre - 0.85) / 0.55, 2)));
  if (from_centre > 1.0) return background;

  // Lit from the upper left; the far side falls into a deep violet.
  const double nz = std::sqrt(1.0 - from_centre * from_centre);
  constexpr double lx = -0.42, ly = -0.52, lz = 0.74;
  const double diffuse = std::max(0.0, dx * lx + dy * ly + nz * lz);
  colour sphere = mix(lavender_shadow, lavender, std::pow(diffuse, 0.8));
  // Soft light in the sphere's centre.
  sphere = add(sphere, core, 0.45 * std::exp(-from_centre * from_centre / 0.22));
  // A small highlight towards the light.
  const double highlight = std::exp(-(std::pow(dx + 0.38, 2) + std::pow(dy + 0.42, 2)) / 0.03);
  sphere = add(sphere, core, 0.35 * highlight);
  return sphere;
}

std::uint8_t channel(double value) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

rgba_image paint_icon(int size) {
  constexpr int grid = 4;  // samples per pixel along each axis
  rgba_image image{size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
  for (int row = 0; row < size; ++row) {
    for (int col = 0; col < size; ++col) {
      colour premultiplied;
      double coverage = 0;
      for (int sy = 0; sy < grid; ++sy) {
        for (int sx = 0; sx < grid; ++sx) {
          const double x = (col + (sx + 0.5) / grid) / size;
          const double y = (row + (sy + 0.5) / grid) / size;
          if (rounded_square_distance(x, y) > 0) continue;
          premultiplied = add(premultiplied, shade(x, y), 1.0);
          coverage += 1;
        }
      }
      std::uint8_t* pixel = &image.pixels[(static_cast<std::size_t>(row) * size + col) * 4];
      if (coverage > 0) {
        pixel[0] = channel(std::min(premultiplied.r / coverage, 255.0));
        pixel[1] = channel(std::min(premultiplied.g / coverage, 255.0));
        pixel[2] = channel(std::min(premultiplied.b / coverage, 255.0));
      }
      pixel[3] = channel(255.0 * coverage / (grid * grid));
    }
  }
  return image;
}

}  // namespace velunta::tools
