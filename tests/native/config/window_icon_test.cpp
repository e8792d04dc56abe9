#include "config/window_icon.h"

#include <gtest/gtest.h>

namespace {

struct pixel {
  int r, g, b, a;
};

pixel at(const fw::window_icon& icon, int x, int y) {
  const auto* p = &icon.rgba[(y * fw::window_icon::size + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

TEST(DefaultWindowIcon, IsTheRoundedDarkSquareWithALavenderSphere) {
  const auto icon = velunta::config::default_window_icon();
  ASSERT_EQ(icon.rgba.size(), 4096u);

  // Transparent outside the rounded corners.
  for (const auto& [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}}) {
    EXPECT_EQ(at(icon, x, y).a, 0) << x << "," << y;
  }
  // Anti-aliased: some corner pixels are partly covered.
  int partial = 0;
  for (int i = 0; i < 8; ++i) {
    const int a = at(icon, i, i == 0 ? 1 : 0).a;
    partial += a > 0 && a < 255;
  }
  EXPECT_GT(partial, 0);

  // The square's edge: opaque, near-black, tinted blue.
  const pixel edge = at(icon, 16, 1);
  EXPECT_EQ(edge.a, 255);
  EXPECT_LT(edge.r, 70);
  EXPECT_GT(edge.b, edge.r);
  EXPECT_GT(edge.b, edge.g);

  // The sphere's centre: bright and lavender (blue above red above green).
  const pixel centre = at(icon, 16, 16);
  EXPECT_EQ(centre.a, 255);
  EXPECT_GT(centre.r + centre.g + centre.b, 3 * 150);
  EXPECT_GE(centre.b, centre.r);
  EXPECT_GE(centre.r, centre.g);
}

}  // namespace
