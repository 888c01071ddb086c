#pragma once
// Text conversion at the program's borders: UTF-8 inside, UTF-16 towards the window system,
// Shift-JIS (code page 932) in the files whose format says so.
//
// Conversions never throw. Bytes that are not valid in the source encoding become U+FFFD;
// characters the target cannot hold become '?', as the platform's own converters do.

#include <string>
#include <string_view>

namespace platform::text {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
std::string Utf8ToSjis(std::string_view utf8);
std::string SjisToUtf8(std::string_view sjis);

}  // namespace platform::text
