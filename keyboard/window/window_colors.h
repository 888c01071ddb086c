#pragma once
// The colours of the keyboard window and its controls.

#include "platform/ui/controls.h"

namespace melodan {

// Window colours, as the platform stores them (0x00BBGGRR).
namespace colors {
inline constexpr platform::TColor kNavy = 0x800000;
inline constexpr platform::TColor kGrey = 0x808080;
inline constexpr platform::TColor kOlive = 0x008080;
inline constexpr platform::TColor kPurple = 0x800080;
inline constexpr platform::TColor kMaroon = 0x000080;
inline constexpr platform::TColor kSilver = 0xC0C0C0;
inline constexpr platform::TColor kYellow = 0x00FFFF;
inline constexpr platform::TColor kWhite = 0xFFFFFF;
inline constexpr platform::TColor kBlack = 0x000000;
}  // namespace colors

}  // namespace melodan
