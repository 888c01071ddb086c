// SZDD expansion against files compressed by Debian's mscompress (kept as fixtures), the
// recorded name, and truncated or corrupt input.

#include "platform/lz/szdd.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using namespace platform::lz;

std::string Read(const std::string& name) {
  std::ifstream in(std::string(FIXTURE_DIR) + "/szdd/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each fixture: the original, mscompress's output (name + "_") and msexpand's expansion of it
// (name + ".msexpand"). Our expansion equals msexpand's up to the length the header declares
// (msexpand goes on to the end of the data: for the empty file it writes a byte too many); for
// files of more than a few bytes that is the original (Debian's mscompress loses the bytes of a
// one- or two-byte file).
TEST(Szdd, ExpandsLikeMsexpand) {
  for (const char* name : {"empty.txt", "one.txt", "text.txt", "random.bin"}) {
    SCOPED_TRACE(name);
    const std::string original = Read(std::string(name) + ".msexpand");
    const std::string compressed = Read(std::string(name) + "_");
    ASSERT_FALSE(compressed.empty());
    SzddHeader header;
    ASSERT_TRUE(ReadHeader(compressed, header));
    EXPECT_EQ(header.length, Read(name).size());
    std::string out;
    EXPECT_EQ(Expand(compressed, out), ExpandResult::kOk);
    EXPECT_EQ(out, original.substr(0, header.length));
  }
  EXPECT_EQ(Read("text.txt.msexpand"), Read("text.txt"));
  EXPECT_EQ(Read("random.bin.msexpand"), Read("random.bin"));
}

TEST(Szdd, RecordedNameReplacesTheUnderscore) {
  SzddHeader header;
  header.missingChar = 'T';
  EXPECT_EQ(ExpandedName("README.TX_", header), "README.TXT");
  EXPECT_EQ(ExpandedName("README.TXT", header), "README.TXT");
  header.missingChar = 0;  // mscompress records none: the underscore goes
  EXPECT_EQ(ExpandedName("text.txt_", header), "text.txt");
}

TEST(Szdd, OtherFilesAreNotCompressed) {
  std::string out = "left over";
  EXPECT_EQ(Expand("plain text, not compressed", out), ExpandResult::kNotCompressed);
  EXPECT_TRUE(out.empty());
  std::string wrongMode = Read("one.txt_");
  wrongMode[8] = 'B';
  EXPECT_EQ(Expand(wrongMode, out), ExpandResult::kNotCompressed);
}

TEST(Szdd, EveryTruncationIsAnErrorAndNeverOverruns) {
  const std::string compressed = Read("text.txt_");
  SzddHeader header;
  ASSERT_TRUE(ReadHeader(compressed, header));
  for (std::size_t size = 0; size < compressed.size(); ++size) {
    std::string out;
    const ExpandResult result = Expand(compressed.substr(0, size), out);
    ASSERT_NE(result, ExpandResult::kOk) << size;
    ASSERT_LE(out.size(), header.length) << size;
  }
}

TEST(Szdd, HeaderDeclaringMoreThanTheDataCanHoldIsCorrupt) {
  std::string compressed = Read("one.txt_");
  compressed[10] = compressed[11] = compressed[12] = compressed[13] = '\xFF';  // 4 GiB
  std::string out;
  EXPECT_EQ(Expand(compressed, out), ExpandResult::kCorrupt);
  EXPECT_TRUE(out.empty());
  // A declared length shorter than the data: expansion stops there.
  compressed = Read("text.txt_");
  compressed[10] = 5;
  compressed[11] = compressed[12] = compressed[13] = 0;
  EXPECT_EQ(Expand(compressed, out), ExpandResult::kOk);
  EXPECT_EQ(out, Read("text.txt").substr(0, 5));
}

}  // namespace
