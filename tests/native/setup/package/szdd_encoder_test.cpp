// The SZDD encoder: what it writes expands to the input again, in our decoder and in an expander
// that reads to the end of the data as the platform's library and msexpand do; the header's
// fields; the compression it reaches where data repeats; input too large for the header.

#include "setup/package/szdd_encoder.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/files/lz/szdd.h"
#include "tests/shared/szdd_inputs.h"

namespace {

using platform::lz::ExpandResult;
using setup::CompressSzdd;

constexpr std::size_t kHeaderSize = 14;

std::string Compress(std::string_view data, char missingChar = 'X') {
  std::string out;
  EXPECT_EQ(CompressSzdd(data, missingChar, out), platform::error::kSuccess);
  return out;
}

// Expansion without the header's length: every item up to the end of the data, the way the
// platform's library and msexpand go on. Also gives the farthest reference, which must stay
// clear of the ring positions it writes (4096 - 18), so that an expander that copies a
// reference in one piece reads the same bytes.
struct ToTheEnd {
  std::string data;
  std::size_t farthest = 0;
  bool complete = true;  // no reference cut short by the end of the data
};

ToTheEnd ExpandToTheEnd(std::string_view file) {
  ToTheEnd result;
  std::string window(4096, ' ');
  std::size_t pos = 4096 - 16;
  std::size_t in = kHeaderSize;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(file[i]); };
  while (in < file.size()) {
    const unsigned flags = byte(in++);
    for (int bit = 0; bit < 8 && in < file.size(); ++bit) {
      if ((flags >> bit) & 1) {
        result.data += window[pos] = file[in++];
        pos = (pos + 1) % 4096;
        continue;
      }
      if (in + 1 >= file.size()) {
        result.complete = false;
        return result;
      }
      std::size_t from = byte(in) | (byte(in + 1) & 0xF0) << 4;
      const std::size_t count = (byte(in + 1) & 0x0F) + 3;
      in += 2;
      result.farthest = std::max(result.farthest, (pos + 4096 - from - 1) % 4096 + 1);
      for (std::size_t k = 0; k < count; ++k) {
        result.data += window[pos] = window[from];
        from = (from + 1) % 4096;
        pos = (pos + 1) % 4096;
      }
    }
  }
  return result;
}

TEST(SzddEncoder, EveryInputComesBackFromBothKindsOfExpander) {
  for (const szdd_inputs::Input& input : szdd_inputs::All()) {
    SCOPED_TRACE(input.name);
    const std::string compressed = Compress(input.data);
    platform::lz::SzddHeader header;
    ASSERT_TRUE(platform::lz::ReadHeader(compressed, header));
    EXPECT_EQ(header.length, input.data.size());
    std::string ours;
    ASSERT_EQ(platform::lz::Expand(compressed, ours), ExpandResult::kOk);
    EXPECT_TRUE(ours == input.data);  // not EXPECT_EQ: a megabyte in a failure message
    const ToTheEnd toTheEnd = ExpandToTheEnd(compressed);
    EXPECT_TRUE(toTheEnd.complete);
    EXPECT_EQ(toTheEnd.data.size(), input.data.size());
    EXPECT_TRUE(toTheEnd.data == input.data);
    EXPECT_LE(toTheEnd.farthest, 4096u - 18u);
    // Never more than a flag bit per byte beyond the input.
    EXPECT_LE(compressed.size(), kHeaderSize + input.data.size() + (input.data.size() + 7) / 8);
  }
}

// What each input must at least come down to when the repeats are found: the initial spaces,
// overlapping references (a run is one literal and references to itself), the look-ahead, the
// window's reach.
TEST(SzddEncoder, RepeatsBecomeReferences) {
  const auto references = [](std::size_t bytes) {  // of 18 bytes, with their flag bytes
    const std::size_t items = (bytes + 17) / 18;
    return items * 2 + (items + 7) / 8;
  };
  struct Case {
    const char* name;
    std::string data;
    std::size_t atMost;  // bytes after the header
  };
  const std::string block = szdd_inputs::RandomBytes(7, 1000);
  const Case cases[] = {
      {"18 spaces: one reference into the window", std::string(18, ' '), 3},
      {"3 spaces", "   ", 3},
      {"spaces longer than the window", std::string(5000, ' '), references(5000)},
      {"spaces, then text that follows spaces", std::string(36, ' ') + "ab" + std::string(18, ' '),
       references(36) + 1 + 2 + 3},
      {"a run", std::string(100000, 'a'), 2 + references(99999)},
      // "abc" matches at the last 'a', but a literal 'a' and then the 15 bytes from 'b' on are
      // one item fewer: 20 literals, a literal and a reference, behind three flag bytes.
      {"one byte of look-ahead", "abc#bcdefghijklmnop#abcdefghijklmnop", 20 + 1 + 2 + 3},
      // Literals cost a ninth more; 1000 bytes of them would cost 1125.
      {"a block 4078 back", szdd_inputs::RepeatAfter(1000, 3078, 8),
       4078 + 510 + references(1000) + 2},
      {"a block right after itself", block + block, 1000 + 125 + references(1000) + 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string compressed = Compress(c.data);
    EXPECT_LE(compressed.size() - kHeaderSize, c.atMost);
    std::string back;
    ASSERT_EQ(platform::lz::Expand(compressed, back), ExpandResult::kOk);
    EXPECT_TRUE(back == c.data);
  }
}

// The header: the magic, mode 'A', the recorded character, the length in four bytes from the
// lowest; the recorded character gives the expanded name.
TEST(SzddEncoder, HeaderRecordsTheLengthAndTheMissingCharacter) {
  const std::string data(0x010203, 'q');
  for (char recorded : {'E', 'e', '\0', '_', '\xFF'}) {
    SCOPED_TRACE(static_cast<int>(recorded));
    const std::string compressed = Compress(data, recorded);
    std::string header("SZDD\x88\xF0\x27\x33", 8);
    header += 'A';
    header += recorded;
    header.append("\x03\x02\x01\x00", 4);  // 0x010203, lowest byte first
    EXPECT_EQ(compressed.substr(0, 14), header);
    platform::lz::SzddHeader read;
    ASSERT_TRUE(platform::lz::ReadHeader(compressed, read));
    EXPECT_EQ(read.missingChar, recorded);
  }
  platform::lz::SzddHeader header;
  ASSERT_TRUE(platform::lz::ReadHeader(Compress("MZ", 'E'), header));
  EXPECT_EQ(platform::lz::ExpandedName("VIEWER.EX_", header), "VIEWER.EXE");
  ASSERT_TRUE(platform::lz::ReadHeader(Compress("MZ", '\0'), header));
  EXPECT_EQ(platform::lz::ExpandedName("VIEWER.EX_", header), "VIEWER.EX");
}

// 2 GiB would read as a negative length in the platform's library. The input lies in reserved
// address space that is never touched: the size alone must refuse it.
TEST(SzddEncoder, InputOfTwoGibibytesIsRefused) {
  const std::size_t size = std::size_t{1} << 31;
  void* pages = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(pages, MAP_FAILED);
  std::string out = "stale";
  EXPECT_EQ(CompressSzdd(std::string_view(static_cast<const char*>(pages), size), 'E', out),
            platform::error::kFileTooLarge);
  EXPECT_TRUE(out.empty());
  munmap(pages, size);
  EXPECT_EQ(setup::kSzddMaxLength, size - 1);
}

}  // namespace
