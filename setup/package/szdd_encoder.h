#pragma once
// Compression of files for a setup disk in the SZDD format, the one the platform's LZ library,
// Debian's msexpand and our decoder (platform/files/lz/szdd.h) expand: a 14-byte header (the
// magic, mode 'A', the last character of the original name, the expanded length in 32 bits,
// little-endian), then LZSS over a 4 KiB ring window that starts filled with spaces. Each flag
// byte tells, from its lowest bit up, whether the next eight items are a literal byte (1) or a
// reference of two bytes (0) to 3..18 bytes earlier in the window.
//
// The encoder finds the longest earlier string through hash chains over the window, also in the
// spaces before the data, and looks one byte ahead before it takes a match. It writes no padding:
// an expander that reads to the end of the data (the platform's library, msexpand) gets exactly
// the input back, also for an empty, one- or two-byte file. Nothing is thrown.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/error.h"

namespace setup {

// The longest input the header can declare: the platform's LZ library holds the expanded length
// as a signed 32-bit number, so 2 GiB and more would read as a negative size.
inline constexpr std::uint64_t kSzddMaxLength = 0x7FFFFFFF;

// Writes into `out` the complete compressed file of `data`. `missingChar` is the character that
// the compressed file's name lacks ('E' for VIEWER.EX_, from VIEWER.EXE), which the expander puts
// back; '\0' records none. The result: error::kFileTooLarge for more than kSzddMaxLength bytes,
// error::kNotEnoughMemory when the output cannot be allocated; `out` is then empty.
platform::Error CompressSzdd(std::string_view data, char missingChar, std::string& out);

}  // namespace setup
