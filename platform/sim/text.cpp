// Text conversion on Linux, through glibc's iconv (its CP932 is the platform's code page 932).

#include "platform/core/text.h"

#include <errno.h>
#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace platform::text {

namespace {

// One descriptor per direction for the life of the thread: opening one costs more than
// converting a short text, and checks convert character by character. Each use starts from the
// initial shift state.
iconv_t Descriptor(const char* to, const char* from) {
  struct Open {
    std::string to, from;
    iconv_t cd;
  };
  struct Cache {
    std::vector<Open> open;
    ~Cache() {
      for (const Open& o : open) iconv_close(o.cd);
    }
  };
  thread_local Cache cache;
  for (const Open& o : cache.open) {
    if (o.to == to && o.from == from) {
      iconv(o.cd, nullptr, nullptr, nullptr, nullptr);
      return o.cd;
    }
  }
  const iconv_t cd = iconv_open(to, from);
  if (cd != reinterpret_cast<iconv_t>(-1)) cache.open.push_back({to, from, cd});
  return cd;
}

// Converts `input`; on an invalid or unconvertible sequence, `skip` tells how many input bytes
// to give up and `replacement` (already in the target encoding) is written in their place.
template <typename Skip>
std::string Convert(const char* to, const char* from, std::string_view input,
                    std::string_view replacement, Skip skip) {
  iconv_t cd = Descriptor(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string();
  std::string out;
  out.resize(input.size() * 4 + 16);
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  char* dst = out.data();
  std::size_t outLeft = out.size();
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &dst, &outLeft) != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {
      const std::size_t used = out.size() - outLeft;
      out.resize(out.size() * 2);
      dst = out.data() + used;
      outLeft = out.size() - used;
      continue;
    }
    // EILSEQ or EINVAL (truncated at the end): replace and go on behind the bad bytes.
    const std::size_t n = std::min(inLeft, skip(in, inLeft));
    in += n;
    inLeft -= n;
    if (outLeft < replacement.size() + 8) {
      const std::size_t used = out.size() - outLeft;
      out.resize(out.size() * 2 + replacement.size());
      dst = out.data() + used;
      outLeft = out.size() - used;
    }
    std::memcpy(dst, replacement.data(), replacement.size());
    dst += replacement.size();
    outLeft -= replacement.size();
  }
  out.resize(out.size() - outLeft);
  return out;
}

// A broken sequence gives up its first byte and the continuation bytes that follow it, never a
// byte that starts a character of its own (a line end behind a broken character stays).
std::size_t SkipUtf8(const char* p, std::size_t left) {
  return Utf8CharacterLength(std::string_view(p, left));
}

std::size_t SkipOne(const char*, std::size_t) { return 1; }
std::size_t SkipUtf16(const char*, std::size_t) { return 2; }

const char kUtf16Replacement[] = {'\xFD', '\xFF'};  // U+FFFD, little-endian
const char kUtf8Replacement[] = "\xEF\xBF\xBD";

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  const std::string bytes =
      Convert("UTF-16LE", "UTF-8", utf8, std::string_view(kUtf16Replacement, 2), SkipUtf8);
  std::u16string out(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                   (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string bytes(utf16.size() * 2, '\0');
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    bytes[2 * i] = static_cast<char>(utf16[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(utf16[i] >> 8);
  }
  return Convert("UTF-8", "UTF-16LE", bytes, kUtf8Replacement, SkipUtf16);
}

std::string detail::ConvertUtf8ToSjis(std::string_view utf8) {
  return Convert("CP932", "UTF-8", utf8, "?", SkipUtf8);
}

std::string SjisToUtf8(std::string_view sjis) {
  return Convert("UTF-8", "CP932", sjis, kUtf8Replacement, SkipOne);
}

}  // namespace platform::text
