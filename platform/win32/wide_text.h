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

// The text with every line break as CR LF, the one break that every drawing of text by the
// system takes: the programs' texts break lines with a CR alone too.
inline std::wstring WideLines(std::string_view utf8) {
  const std::wstring wide = Wide(utf8);
  std::wstring lines;
  lines.reserve(wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const wchar_t c = wide[i];
    if (c == L'\r' || c == L'\n') {
      lines += L"\r\n";
      if (c == L'\r' && i + 1 < wide.size() && wide[i + 1] == L'\n') ++i;
    } else {
      lines += c;
    }
  }
  return lines;
}

}  // namespace platform::win32
