#include "platform/files/lz/szdd.h"

#include <array>
#include <cstring>

namespace platform::lz {

namespace {

constexpr char kMagic[8] = {'S', 'Z', 'D', 'D', '\x88', '\xF0', '\x27', '\x33'};
constexpr std::size_t kHeaderSize = 14;
constexpr std::size_t kWindow = 4096;
constexpr std::size_t kStart = kWindow - 16;  // first write position in the window

std::uint8_t Byte(std::string_view s, std::size_t i) { return static_cast<std::uint8_t>(s[i]); }

}  // namespace

bool ReadHeader(std::string_view file, SzddHeader& header) {
  if (file.size() < kHeaderSize || std::memcmp(file.data(), kMagic, sizeof kMagic) != 0) {
    return false;
  }
  if (file[8] != 'A') return false;  // the only compression mode there is
  header.missingChar = file[9];
  header.length = static_cast<std::uint32_t>(Byte(file, 10)) |
                  static_cast<std::uint32_t>(Byte(file, 11)) << 8 |
                  static_cast<std::uint32_t>(Byte(file, 12)) << 16 |
                  static_cast<std::uint32_t>(Byte(file, 13)) << 24;
  return true;
}

ExpandResult Expand(std::string_view file, std::string& out) {
  out.clear();
  SzddHeader header;
  if (!ReadHeader(file, header)) return ExpandResult::kNotCompressed;
  // A flag byte and eight pointers (17 bytes) give at most 144 bytes: a header that declares
  // more than the data can hold is corrupt, and nothing is reserved for it.
  const std::uint64_t data = file.size() - kHeaderSize;
  if (header.length > (data / 17 + 1) * 144) return ExpandResult::kCorrupt;
  out.reserve(header.length);
  std::array<std::uint8_t, kWindow> window;
  window.fill(' ');
  std::size_t pos = kStart;
  std::size_t in = kHeaderSize;
  while (out.size() < header.length) {
    if (in >= file.size()) return ExpandResult::kTruncated;
    const std::uint8_t flags = Byte(file, in++);
    for (int bit = 0; bit < 8 && out.size() < header.length; ++bit) {
      if ((flags >> bit) & 1) {
        if (in >= file.size()) return ExpandResult::kTruncated;
        const std::uint8_t c = Byte(file, in++);
        out += static_cast<char>(c);
        window[pos] = c;
        pos = (pos + 1) % kWindow;
        continue;
      }
      if (in + 1 >= file.size()) return ExpandResult::kTruncated;
      const std::uint8_t b0 = Byte(file, in++);
      const std::uint8_t b1 = Byte(file, in++);
      std::size_t from = static_cast<std::size_t>(b0) | (static_cast<std::size_t>(b1 & 0xF0) << 4);
      const std::size_t count = (b1 & 0x0F) + 3;
      for (std::size_t k = 0; k < count && out.size() < header.length; ++k) {
        const std::uint8_t c = window[from];
        from = (from + 1) % kWindow;
        out += static_cast<char>(c);
        window[pos] = c;
        pos = (pos + 1) % kWindow;
      }
    }
  }
  return ExpandResult::kOk;
}

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The recorded character takes the case of the name's last letter, so that "viewer.ex_" becomes
// "viewer.exe" and "VIEWER.EX_" becomes "VIEWER.EXE"; a name without letters counts as lower case.
char InCaseOfName(char recorded, std::string_view name) {
  if (!IsAsciiLetter(recorded)) return recorded;
  bool lower = true;
  for (auto it = name.rbegin(); it != name.rend(); ++it) {
    if (IsAsciiLetter(*it)) {
      lower = *it >= 'a';
      break;
    }
  }
  const char upper = static_cast<char>(recorded & ~0x20);
  return lower ? static_cast<char>(upper | 0x20) : upper;
}

}  // namespace

std::string ExpandedName(std::string_view path, const SzddHeader& header) {
  std::string result(path);
  const std::size_t nameStart = result.find_last_of("\\/") + 1;  // npos + 1 == 0
  const std::size_t dot = result.find('.', nameStart);
  // Only a name with an extension has a character to restore; a dot that ends the name goes.
  if (nameStart >= result.size() || dot == std::string::npos) return result;
  if (dot + 1 == result.size()) {
    result.pop_back();
  } else if (result.back() == '_') {
    const char restored =
        InCaseOfName(header.missingChar, std::string_view(result).substr(nameStart));
    if (restored == 0) {
      result.pop_back();  // nothing recorded (as Debian's mscompress writes it)
    } else {
      result.back() = restored;
    }
  }
  return result;
}

}  // namespace platform::lz
