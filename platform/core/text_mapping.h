#pragma once
// Locale mapping of texts as the Japanese system locale does it: upper case, and half-width to
// full-width forms. Our own tables, the same on every back end, so that a script reads the same
// on a system of any code page.

#include <string>
#include <string_view>

namespace platform::text {

// Letters to upper case: ASCII, full-width Latin, Latin-1, Greek and Cyrillic.
std::string MapUpperCase(std::string_view utf8);
// Half-width forms to full-width: ASCII (the space to the ideographic space, the backslash
// kept) and half-width katakana, whose voiced and semi-voiced marks join the preceding kana.
std::string MapFullWidth(std::string_view utf8);

}  // namespace platform::text
