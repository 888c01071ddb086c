#pragma once
// The arithmetic between the controls' pixels (a screen of 96 per inch, in which the programs
// lay out their windows) and a screen's pixels at `dpi` pixels per inch. The Win32 back end
// scales with it; it is apart so that its rounding can be tested anywhere.

namespace platform::scale {

inline constexpr int kLayoutDpi = 96;

// A length or position in the controls' pixels, in the screen's: rounded to the nearest (halves
// away from zero), edge by edge, so that controls that touch at 96 still touch.
int ToScreen(int logical, int dpi);
// A length in the screen's pixels, in the controls' (rounded to the nearest).
int FromScreen(int pixels, int dpi);
// The same, rounded up: a text measured this way is never cut.
int FromScreenCeil(int pixels, int dpi);
// A point in the screen's pixels: the control's pixel it lies in, rounded down (also left of and
// above the origin: -1 stays outside). A picture stretched pixel by pixel shows that very pixel
// there, so a press finds what it is on.
int PointFromScreen(int pixels, int dpi);

}  // namespace platform::scale
