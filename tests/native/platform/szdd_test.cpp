// SZDD expansion against files compressed by Debian's mscompress (kept as fixtures), the
// recorded name, and truncated or corrupt input.

#include "platform/files/lz/szdd.h"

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

// The platform's rule, as its LZ library applies it (compared with it under Wine).
TEST(Szdd, RecordedNameReplacesTheUnderscore) {
  struct Case {
    const char* name;
    char recorded;
    const char* expanded;
  };
  const Case cases[] = {{"README.TX_", 'T', "README.TXT"},
                        {"README.TXT", 'T', "README.TXT"},
                        {"viewer.ex_", 'E', "viewer.exe"},
                        {"Viewer.Ex_", 'E', "Viewer.Exe"},
                        {"VIEWER.EX_", 'e', "VIEWER.EXE"},
                        {"123.45_", 'E', "123.45e"},
                        {"text.txt_", '\0', "text.txt"},
                        {"NOEXT_", 'E', "NOEXT_"},
                        {"x.", 'E', "x"},
                        {"a.b.c_", '1', "a.b.c1"},
                        {"DIR.D\\f.tx_", 'E', "DIR.D\\f.txe"},
                        {"x.表_", 'E', "x.表e"}};
  for (const Case& c : cases) {
    SzddHeader header;
    header.missingChar = c.recorded;
    EXPECT_EQ(ExpandedName(c.name, header), c.expanded) << c.name;
  }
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
