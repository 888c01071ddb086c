#pragma once
// Text conversion at the program's borders: UTF-8 inside, UTF-16 towards the window system,
// Shift-JIS (code page 932) in the files whose format says so.
//
// Conversions never throw. Bytes that are not valid in the source encoding become U+FFFD.
// Towards Shift-JIS nothing is converted by likeness ("best fit"): a character that the code
// page cannot hold becomes '?' and is reported by ToSjis, so that no text changes silently on its
// way into a file ("é" never becomes "e", "¥" never becomes the byte of a backslash).

#include <string>
#include <string_view>

namespace platform::text {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
// The Shift-JIS form of a text, with '?' for each character the code page cannot hold.
std::string Utf8ToSjis(std::string_view utf8);

struct SjisText {
  std::string bytes;   // '?' in place of each character that cannot be held
  std::string unheld;  // those characters (UTF-8), each once, in the order of the text
  bool Complete() const { return unheld.empty(); }
};
// The Shift-JIS form of a text and what it cannot hold: callers that must not alter a text (a
// path, a settings value) refuse it when it is not complete.
SjisText ToSjis(std::string_view utf8);
std::string SjisToUtf8(std::string_view sjis);

// The bytes of the UTF-8 character at the start of `utf8` (not empty): its lead byte and as many
// continuation bytes as the lead announces and follow it. A broken sequence is its first byte
// with the continuation bytes behind it, never a byte that starts a character of its own.
std::size_t Utf8CharacterLength(std::string_view utf8);

// Whether `bytes` is well-formed UTF-8: no stray continuation byte, no cut or overlong sequence,
// no surrogate, nothing past U+10FFFF.
bool IsWellFormedUtf8(std::string_view bytes);

namespace detail {
// The back end's own converter towards Shift-JIS; what it does with characters that the code
// page cannot hold is its own affair, ToSjis checks every character on the way back.
std::string ConvertUtf8ToSjis(std::string_view utf8);
}  // namespace detail

}  // namespace platform::text
