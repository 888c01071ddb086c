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
inline constexpr std::uint32_t kMmMomOpen = 0x3C7;
inline constexpr std::uint32_t kMmMomClose = 0x3C8;
inline constexpr std::uint32_t kMmMomDone = 0x3C9;

}  // namespace platform
