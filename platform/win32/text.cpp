// Text conversion on Windows, through the platform's own converters.

#include "platform/core/text.h"

#include <windows.h>

#include <string>

namespace platform::text {

namespace {

// Converts between UTF-8, Shift-JIS and UTF-16; the first two reach each other by way of UTF-16.
// Both helpers call the system's converter twice, first for the length, then to fill a string of
// that length.
constexpr UINT kShiftJis = 932;

std::u16string ToUtf16(UINT codePage, std::string_view bytes) {
  // The converter treats a length of zero as an error, so empty text is answered here.
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  const int n = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
  std::u16string out(static_cast<std::size_t>(n), u'\0');
  // The cast relies on wchar_t having 16 bits on Windows.
  MultiByteToWideChar(codePage, 0, bytes.data(), size, reinterpret_cast<wchar_t*>(out.data()), n);
  return out;
}

// The flags default to 0 because the converter rejects WC_NO_BEST_FIT_CHARS for UTF-8.
std::string FromUtf16(UINT codePage, std::u16string_view wide, DWORD flags = 0) {
  if (wide.empty()) return {};
  const auto* w = reinterpret_cast<const wchar_t*>(wide.data());
  const int size = static_cast<int>(wide.size());
  const int n = WideCharToMultiByte(codePage, flags, w, size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(codePage, flags, w, size, out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) { return ToUtf16(CP_UTF8, utf8); }
std::string Utf16ToUtf8(std::u16string_view utf16) { return FromUtf16(CP_UTF8, utf16); }
std::string detail::ConvertUtf8ToSjis(std::string_view utf8) {
  // A character that Shift-JIS lacks becomes the code page's default character, not a lookalike.
  return FromUtf16(kShiftJis, ToUtf16(CP_UTF8, utf8), WC_NO_BEST_FIT_CHARS);
}
std::string SjisToUtf8(std::string_view sjis) {
  return FromUtf16(CP_UTF8, ToUtf16(kShiftJis, sjis));
}

}  // namespace platform::text
