#pragma once
// Expansion of files compressed in the SZDD format (as made by the compress tools of the
// platform and by Debian's mscompress): a 14-byte header, then LZSS data with a 4 KiB window.
// Our own decoder: it checks every step, never writes more than the header declares, and a
// truncated or corrupt file is an error result.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::lz {

struct SzddHeader {
  char missingChar = 0;      // the last character of the original name, replaced by '_'
  std::uint32_t length = 0;  // size of the expanded data
};

enum class ExpandResult { kOk, kNotCompressed, kTruncated, kCorrupt };

// True when `file` starts with a valid SZDD header.
bool ReadHeader(std::string_view file, SzddHeader& header);
// Expands a whole compressed file. `out` holds at most header.length bytes, also on failure.
ExpandResult Expand(std::string_view file, std::string& out);
// The name a compressed file gives its expanded form, by the platform's rule: in a file name
// with an extension, a final '_' becomes the recorded character (in the case of the name's last
// letter, or is dropped when none is recorded) and a final '.' is dropped; other names stay.
std::string ExpandedName(std::string_view path, const SzddHeader& header);

}  // namespace platform::lz
