#pragma once
// Text towards the window system: its calls take UTF-16 in wchar_t.

#include <string>
#include <string_view>

#include "platform/core/text.h"

namespace platform::win32 {

inline std::wstring Wide(std::string_view utf8) {
  const std::u16string w = text::Utf8ToUtf16(utf8);
  return std::wstring(w.begin(), w.end());
}

inline std::string Narrow(std::wstring_view wide) {
  return text::Utf16ToUtf8(
      std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

}  // namespace platform::win32
