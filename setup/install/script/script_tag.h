#pragma once
// The bracketed tags that begin some script values: the place of a shortcut ("(Dsk)", five
// characters) and the root of a registry key ("(Local)", seven characters).

#include <optional>
#include <string_view>

namespace setup {

// The tag at the start of `value`: its first `length` characters when the first of them is "("
// or the last is ")"; nothing when the value has no tag of that shape. Characters are the bytes
// of the script's Shift-JIS, where the maker of the script counts them. A tag that would end
// inside a character ends before it, so the rest of the value keeps that character whole, and a
// value shorter than a tag that begins with "(" is all tag.
std::optional<std::string_view> LeadingTag(std::string_view value, int length);

}  // namespace setup
