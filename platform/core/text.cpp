// The checked conversion towards Shift-JIS, on top of each back end's own converter.

#include "platform/core/text.h"

#include <string>
#include <string_view>

namespace platform::text {

namespace {

// A character is held when its Shift-JIS form reads back as the same character. The converters
// of the platforms map some characters to the bytes of others ("¥" to the backslash's byte, the
// overline to the tilde's) and may replace others by a look-alike; both fail this test.
bool Holds(std::string_view character, std::string& sjis) {
  sjis = detail::ConvertUtf8ToSjis(character);
  return SjisToUtf8(sjis) == character;
}

SjisText CheckEachCharacter(std::string_view utf8) {
  SjisText result;
  std::string sjis;
  for (std::size_t at = 0; at < utf8.size();) {
    // ASCII is the same in both encodings and reads back as itself.
    if (static_cast<unsigned char>(utf8[at]) < 0x80) {
      result.bytes += utf8[at++];
      continue;
    }
    const std::size_t length = Utf8CharacterLength(utf8.substr(at));
    const std::string_view character = utf8.substr(at, length);
    if (Holds(character, sjis)) {
      result.bytes += sjis;
    } else {
      result.bytes += '?';
      if (result.unheld.find(character) == std::string::npos) result.unheld += character;
    }
    at += length;
  }
  return result;
}

bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::size_t Utf8CharacterLength(std::string_view utf8) {
  const auto lead = static_cast<unsigned char>(utf8.front());
  const std::size_t announced = lead >= 0xF0 && lead <= 0xF4   ? 4
                                : lead >= 0xE0 && lead <= 0xEF ? 3
                                : lead >= 0xC2 && lead <= 0xDF ? 2
                                                               : 1;
  std::size_t length = 1;
  while (length < announced && length < utf8.size() &&
         (static_cast<unsigned char>(utf8[length]) & 0xC0) == 0x80) {
    ++length;
  }
  return length;
}

bool IsWellFormedUtf8(std::string_view bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) {
      ++at;
      continue;
    }
    const std::size_t length = Utf8CharacterLength(bytes.substr(at));
    const std::size_t announced = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (announced == 0 || length != announced) return false;
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F)) {
      return false;
    }
    at += length;
  }
  return true;
}

SjisText ToSjis(std::string_view utf8) {
  // Plain ASCII is the same in both, except that the code page reads it back the same way too.
  if (IsAscii(utf8)) return SjisText{std::string(utf8), {}};
  // The whole text at once first: only a text that does not come back the same is looked at
  // character by character.
  SjisText whole{detail::ConvertUtf8ToSjis(utf8), {}};
  if (SjisToUtf8(whole.bytes) == utf8) return whole;
  return CheckEachCharacter(utf8);
}

std::string Utf8ToSjis(std::string_view utf8) { return ToSjis(utf8).bytes; }

}  // namespace platform::text
