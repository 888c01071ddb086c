/*
 * Cuts, measures and maps UTF-8 texts, and adds or removes the backslash at either end of a path.
 * LeftPart and RightPart count bytes and then move the cut off any continuation bytes.
 * LeftPartInShiftJis instead walks character by character through NextCharacter, adding up the
 * width each one takes in Shift-JIS.
 */
#include "setup/util/strutil.h"

#include <algorithm>

#include "platform/core/text.h"
#include "platform/core/text_mapping.h"

namespace setup {

namespace {

// Bytes of the form 10xxxxxx (0x80 to 0xBF) continue a UTF-8 character and never begin one.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

char SideOf(std::string_view side) { return side.empty() ? '\0' : side.front(); }

struct Character {
  std::size_t length = 1;  // bytes of UTF-8
  std::size_t width = 1;   // bytes of Shift-JIS
};

// The UTF-8 character at the start of s (not empty) and its width in Shift-JIS. A broken
// sequence is its first byte with the continuation bytes that follow it, written as one "?", and
// so is a character that the code page cannot hold.
Character NextCharacter(std::string_view s) {
  Character c;
  c.length = platform::text::Utf8CharacterLength(s);
  // An ASCII byte keeps the width 1 and is spared the conversion.
  if (static_cast<unsigned char>(s.front()) >= 0x80) {
    c.width = platform::text::Utf8ToSjis(s.substr(0, c.length)).size();
  }
  return c;
}

}  // namespace

std::string LeftPart(std::string_view s, int n) {
  // Must come before the cast, which would turn a negative n into a huge count and return the
  // whole text.
  if (n <= 0) return {};
  // For "ソ" (3 bytes) and n = 2, end steps back from 2 to 0 and the result is empty.
  std::size_t end = std::min(static_cast<std::size_t>(n), s.size());
  while (end < s.size() && end > 0 && IsContinuation(s[end])) --end;
  return std::string(s.substr(0, end));
}

std::string RightPart(std::string_view s, int n) {
  if (n <= 0) return {};
  if (static_cast<std::size_t>(n) >= s.size()) return std::string(s);
  // For "aソ" (4 bytes) and n = 2, start moves from 2 to 4, so the cut character is dropped and the
  // result is empty.
  std::size_t start = s.size() - static_cast<std::size_t>(n);
  while (start < s.size() && IsContinuation(s[start])) ++start;
  return std::string(s.substr(start));
}

std::string LeftPartInShiftJis(std::string_view s, int n) {
  if (n <= 0) return {};
  const auto limit = static_cast<std::size_t>(n);
  std::size_t end = 0;
  std::size_t width = 0;
  while (end < s.size()) {
    const Character c = NextCharacter(s.substr(end));
    width += c.width;
    // end still stands before the character that went over the limit, so that one is left out
    // whole: "aソ" has widths 1 and 2, and n = 2 gives "a".
    if (width > limit) break;
    end += c.length;
  }
  return std::string(s.substr(0, end));
}

std::size_t ShiftJisLength(std::string_view s) { return platform::text::Utf8ToSjis(s).size(); }

// The result points into the caller's text and is valid only as long as that text is.
std::string_view FileNamePart(std::string_view path) {
  return path.substr(path.find_last_of("\\:") + 1);  // npos + 1 == 0: all of it
}

std::string AddBackslash(std::string_view path, std::string_view side) {
  std::string result;
  result.reserve(path.size() + 1);
  const char which = SideOf(side);
  // An empty path gets the backslash too, so the result for side "T" or "B" is then a lone
  // backslash.
  if (which == 'T' && (path.empty() || path.front() != '\\')) result += '\\';
  result += path;
  if (which == 'B' && (path.empty() || path.back() != '\\')) result += '\\';
  return result;
}

std::string RemoveBackslash(std::string_view path, std::string_view side) {
  switch (SideOf(side)) {
    case 'T':
      return (!path.empty() && path.front() == '\\') ? std::string(path.substr(1))
                                                     : std::string(path);
    case 'B':
      // At most one backslash goes, even from a drive root: "C:\" becomes "C:".
      return (!path.empty() && path.back() == '\\') ? std::string(path.substr(0, path.size() - 1))
                                                    : std::string(path);
    default:
      return std::string(path);
  }
}

std::string MapString(std::string_view s, std::uint32_t flags) {
  std::string out(s);
  // With both flags set, the full-width mapping works on the text already in upper case.
  if ((flags & kLcmapUppercase) != 0) out = platform::text::MapUpperCase(out);
  if ((flags & kLcmapFullwidth) != 0) out = platform::text::MapFullWidth(out);
  return out;
}

}  // namespace setup
