#include "platform/win32/dpi.h"

#include <windowsx.h>

#include "platform/win32/unique_handle.h"

namespace platform::win32 {

namespace {

constexpr int kLayoutDpi = 96;

// Floor division for positions left of or above a window's origin as well.
int FloorDivide(long long numerator, long long denominator) {
  long long quotient = numerator / denominator;
  if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0))) --quotient;
  return static_cast<int>(quotient);
}

}  // namespace

int ScreenDpi() {
  static const int dpi = [] {
    const WindowDc screen(nullptr);
    const int found = GetDeviceCaps(screen.Get(), LOGPIXELSX);
    return found > 0 ? found : kLayoutDpi;
  }();
  return dpi;
}

int ToScreen(int logical) { return MulDiv(logical, ScreenDpi(), kLayoutDpi); }

RECT ToScreen(const RECT& logical) {
  return RECT{ToScreen(logical.left), ToScreen(logical.top), ToScreen(logical.right),
              ToScreen(logical.bottom)};
}

int FromScreen(int pixels) { return MulDiv(pixels, kLayoutDpi, ScreenDpi()); }

int FromScreenCeil(int pixels) {
  const int dpi = ScreenDpi();
  return -FloorDivide(-static_cast<long long>(pixels) * kLayoutDpi, dpi);
}

int PointFromScreen(int pixels) {
  return FloorDivide(static_cast<long long>(pixels) * kLayoutDpi, ScreenDpi());
}

LPARAM PointFromScreen(LPARAM packed) {
  if (ScreenDpi() == kLayoutDpi) return packed;
  return MAKELPARAM(PointFromScreen(GET_X_LPARAM(packed)), PointFromScreen(GET_Y_LPARAM(packed)));
}

}  // namespace platform::win32
