#include "setup/install/script/script_tag.h"

#include "setup/util/strutil.h"

namespace setup {

std::optional<std::string_view> LeadingTag(std::string_view value, int length) {
  if (length <= 0) return std::nullopt;
  const std::size_t tagLength = LeftPartInShiftJis(value, length).size();
  const std::string_view tag = value.substr(0, tagLength);
  // ")" is never the second byte of a Shift-JIS character, so a ")" that is the last of exactly
  // `length` bytes is that byte itself.
  const bool closes = tag.ends_with(')') && ShiftJisLength(tag) == static_cast<std::size_t>(length);
  if (!value.starts_with('(') && !closes) return std::nullopt;
  return tag;
}

}  // namespace setup
