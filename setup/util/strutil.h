#pragma once
// String and path utilities of the setup program. They keep no state and never fail: every
// input gives a result.
//
// Texts are UTF-8 inside the program; counts and positions are bytes of UTF-8. A cut never
// splits a character: LeftPart stops before, RightPart starts after, a character that the count
// would cut. The backslash at either end of a path is a single byte in UTF-8 that no other
// character contains, so a path ending in a double-byte character (in Shift-JIS one whose second
// byte is 0x5C, such as "ソ" or "表") never counts as ending in a backslash.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace setup {

inline constexpr std::uint32_t kLcmapUppercase = 0x00000200;
inline constexpr std::uint32_t kLcmapFullwidth = 0x00800000;

// The first n bytes of s (none for n ≤ 0, all of s for n ≥ its length).
std::string LeftPart(std::string_view s, int n);
// The last n bytes of s (none for n ≤ 0, all of s for n ≥ its length).
std::string RightPart(std::string_view s, int n);
// The longest start of s that is at most n bytes long in Shift-JIS, the setup files' own encoding:
// for the fixed-width fields of a setup script, which its maker counts in the file's bytes. A
// half-width katakana is one byte there, most other Japanese characters two. Never splits a
// character; a byte that starts no UTF-8 character counts as one.
std::string LeftPartInShiftJis(std::string_view s, int n);
// The length of s in Shift-JIS bytes, counted as LeftPartInShiftJis counts them.
std::size_t ShiftJisLength(std::string_view s);
// The file-name part of a path: the text after its last "\" or ":" (all of it without either).
std::string_view FileNamePart(std::string_view path);
// side: only its first character counts, "T" for the start of the path, "B" for its end.
std::string AddBackslash(std::string_view path, std::string_view side);
std::string RemoveBackslash(std::string_view path, std::string_view side);
// Upper case (kLcmapUppercase) and/or full-width forms (kLcmapFullwidth); other flags leave s.
std::string MapString(std::string_view s, std::uint32_t flags);

}  // namespace setup
