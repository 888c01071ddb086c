// The rounding between the 96-per-inch layout and a screen's pixels: what the Win32 back end
// relies on at 120, 144, 192 ... pixels per inch.

#include "platform/ui/screen_scale.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::scale;

constexpr int kDpis[] = {96, 120, 144, 168, 192, 288};

// The first screen pixel of a control's pixel: where a test (or a user) aims at it.
int Aim(int logical, int dpi) {
  const long long product = static_cast<long long>(logical) * dpi;
  return static_cast<int>(product >= 0 ? (product + kLayoutDpi - 1) / kLayoutDpi
                                       : product / kLayoutDpi);
}

TEST(ScreenScale, KnownValues) {
  EXPECT_EQ(ToScreen(720, 144), 1080);
  EXPECT_EQ(ToScreen(94, 144), 141);
  EXPECT_EQ(ToScreen(1, 144), 2);  // 1.5 rounds away from zero
  EXPECT_EQ(ToScreen(-1, 144), -2);
  EXPECT_EQ(ToScreen(313, 120), 391);
  EXPECT_EQ(FromScreen(1080, 144), 720);
  EXPECT_EQ(FromScreenCeil(100, 144), 67);
  EXPECT_EQ(PointFromScreen(1, 144), 0);
  EXPECT_EQ(PointFromScreen(2, 144), 1);
  EXPECT_EQ(ToScreen(5, 0), 5);  // a screen that tells nothing: no scaling
}

TEST(ScreenScale, EveryLayoutPixelIsFoundWhereItIsDrawnAndSizesComeBack) {
  for (const int dpi : kDpis) {
    for (int logical = -300; logical <= 3000; ++logical) {
      // A press on the first screen pixel of a control's pixel reaches that pixel.
      ASSERT_EQ(PointFromScreen(Aim(logical, dpi), dpi), logical) << dpi;
      // Sizes and places survive the way there and back (a window the system reports again).
      ASSERT_EQ(FromScreen(ToScreen(logical, dpi), dpi), logical) << dpi;
      // A measured text given back in layout pixels and scaled again is never narrower.
      ASSERT_GE(ToScreen(FromScreenCeil(logical, dpi), dpi), logical) << dpi;
      // Edges keep their order: controls side by side stay side by side.
      ASSERT_LE(ToScreen(logical, dpi), ToScreen(logical + 1, dpi)) << dpi;
    }
  }
}

TEST(ScreenScale, APressLeftOfOrAboveAWindowStaysOutsideIt) {
  // A captured press off the picture must not become its first column or row.
  for (const int dpi : kDpis) {
    for (int pixels = -1; pixels >= -10; --pixels) {
      EXPECT_LT(PointFromScreen(pixels, dpi), 0) << dpi << " " << pixels;
    }
    EXPECT_EQ(PointFromScreen(0, dpi), 0);
  }
}

}  // namespace
