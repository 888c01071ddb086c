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

inline constexpr std::uint32_t WM_NULL = 0x0000;
inline constexpr std::uint32_t WM_CLOSE = 0x0010;
inline constexpr std::uint32_t WM_USER = 0x0400;
inline constexpr std::uint32_t MM_MOM_OPEN = 0x3C7;
inline constexpr std::uint32_t MM_MOM_CLOSE = 0x3C8;
inline constexpr std::uint32_t MM_MOM_DONE = 0x3C9;

}  // namespace platform
