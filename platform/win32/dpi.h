#pragma once
// The scale between the controls' pixels and the screen's (internal to the Win32 back end). The
// programs lay out their windows in pixels of a 96-per-inch screen; the programs declare
// themselves DPI aware, so on a screen of 120, 144 or 192 pixels per inch the system no longer
// stretches their windows as bitmaps, and this back end scales every position, size and font by
// the screen's pixels per inch instead, and brings the mouse's positions back to the controls'
// pixels. At 96 (or in a program without the declaration, which the system tells 96) nothing
// changes.

#include <windows.h>

namespace platform::win32 {

// The screen's pixels per inch, as the system tells the program when it starts (the same for
// the whole session of a system-aware program).
int ScreenDpi();

// A length or position in the controls' pixels, in the screen's (rounded to the nearest).
int ToScreen(int logical);
// Edge by edge, so that controls that touch at 96 still touch.
RECT ToScreen(const RECT& logical);
// A length in the screen's pixels, in the controls' (rounded to the nearest).
int FromScreen(int pixels);
// A length in the screen's pixels, in the controls', rounded up: a text measured this way is
// never cut.
int FromScreenCeil(int pixels);
// A point of a window in the screen's pixels: the control's pixel it lies in (rounded down). A
// picture stretched pixel by pixel to the screen shows that very pixel there, so a press finds
// what it is on.
int PointFromScreen(int pixels);
// A mouse message's position (client coordinates packed in lParam) in the controls' pixels.
LPARAM PointFromScreen(LPARAM packed);

}  // namespace platform::win32
