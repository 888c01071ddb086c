#pragma once
// Window messages as the components see them, and the message numbers they handle.

#include <cstdint>

namespace platform {

using WindowHandle = std::uintptr_t;

struct Message {
  std::uint32_t msg = 0;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;
  std::intptr_t result = 0;
};

inline constexpr std::uint32_t kWmNull = 0x0000;
inline constexpr std::uint32_t kWmClose = 0x0010;
inline constexpr std::uint32_t kWmUser = 0x0400;
inline constexpr std::uint32_t kWmMouseMove = 0x0200;
inline constexpr std::uint32_t kWmLButtonDown = 0x0201;
inline constexpr std::uint32_t kWmLButtonUp = 0x0202;
inline constexpr std::uint32_t kWmRButtonDown = 0x0204;
inline constexpr std::uint32_t kWmRButtonUp = 0x0205;
inline constexpr std::uint32_t kWmMButtonDown = 0x0207;
inline constexpr std::uint32_t kWmMButtonUp = 0x0208;
inline constexpr std::uint32_t kWmSysCommand = 0x0112;
// Key state flags in the wParam of mouse messages.
inline constexpr std::uintptr_t kMkLButton = 0x0001;
inline constexpr std::uintptr_t kMkRButton = 0x0002;
inline constexpr std::uintptr_t kMkShift = 0x0004;
inline constexpr std::uintptr_t kMkControl = 0x0008;
inline constexpr std::uintptr_t kMkMButton = 0x0010;

// Pointer position as mouse messages carry it: x in the low 16 bits, y in the high 16 bits.
constexpr std::intptr_t PackPoint(int x, int y) {
  return static_cast<std::intptr_t>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) |
                                    static_cast<std::uint32_t>(x & 0xFFFF));
}
constexpr int PointX(std::intptr_t lParam) { return static_cast<std::int16_t>(lParam & 0xFFFF); }
constexpr int PointY(std::intptr_t lParam) {
  return static_cast<std::int16_t>((lParam >> 16) & 0xFFFF);
}
// Virtual keys that keep their meaning whatever the keyboard's layout.
inline constexpr std::uint16_t kVkEscape = 0x1B;
inline constexpr std::uint16_t kVkPageUp = 0x21;
inline constexpr std::uint16_t kVkPageDown = 0x22;

// A key as a form sees it before the focused control does.
struct KeyStroke {
  // The key's place on the keyboard (set 1 make code, 0x100 added for the extended keys): the
  // same key whatever the layout says is printed on it.
  std::uint16_t scanCode = 0;
  std::uint16_t virtualKey = 0;
  bool repeat = false;     // a key-down of a key that is already down (auto-repeat)
  bool textFocus = false;  // the focused control takes typed text (an edit field)
  bool listOpen = false;   // the focused control's drop-down list shows (a combo box's)
};

inline constexpr std::uint32_t kMmMomOpen = 0x3C7;
inline constexpr std::uint32_t kMmMomClose = 0x3C8;
inline constexpr std::uint32_t kMmMomDone = 0x3C9;

}  // namespace platform
