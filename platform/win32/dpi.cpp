/*
 * Converts lengths, rectangles and mouse positions between layout pixels and screen pixels. Each
 * conversion goes through the scale functions with one DPI value, which is read from the screen on
 * first use and kept until the program ends.
 */
#include "platform/win32/dpi.h"

#include <windowsx.h>

#include "platform/ui/screen_scale.h"
#include "platform/win32/unique_handle.h"

namespace platform::win32 {

int ScreenDpi() {
  static const int dpi = [] {
    const WindowDc screen(nullptr);
    const int found = GetDeviceCaps(screen.Get(), LOGPIXELSX);
    return found > 0 ? found : scale::kLayoutDpi;
  }();
  return dpi;
}

int ToScreen(int logical) { return scale::ToScreen(logical, ScreenDpi()); }

RECT ToScreen(const RECT& logical) {
  return RECT{ToScreen(logical.left), ToScreen(logical.top), ToScreen(logical.right),
              ToScreen(logical.bottom)};
}

int FromScreen(int pixels) { return scale::FromScreen(pixels, ScreenDpi()); }

int FromScreenCeil(int pixels) { return scale::FromScreenCeil(pixels, ScreenDpi()); }

int PointFromScreen(int pixels) { return scale::PointFromScreen(pixels, ScreenDpi()); }

LPARAM PointFromScreen(LPARAM packed) {
  if (ScreenDpi() == scale::kLayoutDpi) return packed;
  // The GET_ macros sign-extend each half, so a position left of or above the client area stays
  // negative.
  return MAKELPARAM(PointFromScreen(GET_X_LPARAM(packed)), PointFromScreen(GET_Y_LPARAM(packed)));
}

}  // namespace platform::win32
