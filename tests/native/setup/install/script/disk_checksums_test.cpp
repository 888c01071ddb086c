// A disk's checksum list: what the builder writes is what SETUP reads back, byte for byte in
// sha256sum's form; what sha256sum and editors leave is still read; anything else makes the
// whole list malformed.

#include "setup/install/script/disk_checksums.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace setup;
namespace error = platform::error;

// Sixty-four hexadecimal digits are the length of a SHA-256 digest; no file is hashed here, so
// only the shape of these values matters.
const std::string kA(64, 'a');
const std::string kB = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
// The same digest as kB with its letters in upper case: the writer refuses it, while the reader
// takes it and hands it back as kB.
const std::string kUpperB = "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF";

// A round trip through DiskChecksumsText and ParseDiskChecksums, with a name outside ASCII and one
// in lower case to fix the sort order as well as the line format.
TEST(DiskChecksums, WrittenSortedInSha256sumsFormAndReadBack) {
  // As the builder hands them over: in the disk's order, not the list's.
  const std::vector<DiskChecksum> files = {
      {"VIEWER.EX_", kA}, {"\xE6\x97\xA5\xE6\x9C\xAC.TXT", kB}, {"README.TXT", kB}, {"a.dat", kA}};
  std::string text;
  ASSERT_EQ(DiskChecksumsText(files, text), error::kSuccess);
  // The order is that of the names' bytes: R (0x52), V (0x56), a (0x61), then 0xE6. An order that
  // ignored case would put a.dat first. Two blanks part digest and name, and each line ends in a
  // bare LF.
  EXPECT_EQ(text, kB + "  README.TXT\n" + kA + "  VIEWER.EX_\n" + kA + "  a.dat\n" + kB +
                      "  \xE6\x97\xA5\xE6\x9C\xAC.TXT\n");
  // A line costs 64 digits, two blanks, the name's bytes and one LF. The three ten-byte names take
  // 77 each and a.dat takes 72, so the sum is 303. The Japanese name counts as ten bytes, not six
  // characters.
  std::uint64_t counted = 0;
  for (const DiskChecksum& file : files) counted += DiskChecksumLineBytes(file.name);
  EXPECT_EQ(counted, text.size()) << "the builder counts a disk's capacity by these";

  const DiskChecksumList list = ParseDiskChecksums(text);
  ASSERT_FALSE(list.Malformed()) << list.problem;
  EXPECT_EQ(list.digests.size(), files.size());
  for (const DiskChecksum& file : files) {
    // Find gives a null pointer for a name that is not listed, so the test has to stop here before
    // the next line dereferences it.
    ASSERT_NE(list.Find(file.name), nullptr) << file.name;
    EXPECT_EQ(*list.Find(file.name), file.sha256);
  }
}

// Looking up a name folds the letters A to Z and nothing else; every other byte has to match
// exactly.
TEST(DiskChecksums, NamesAreFoundRegardlessOfAsciiCaseOnly) {
  const DiskChecksumList list =
      ParseDiskChecksums(kA + "  Viewer.Ex_\n" + kB + "  \xEF\xBC\xA1.TXT\n");  // "Ａ.TXT"
  ASSERT_FALSE(list.Malformed()) << list.problem;
  for (const char* name : {"VIEWER.EX_", "viewer.ex_", "Viewer.Ex_"}) {
    ASSERT_NE(list.Find(name), nullptr) << name;
    EXPECT_EQ(*list.Find(name), kA);
  }
  // Only the extension differs in case here, and it is ASCII, so the name is found; the bytes of
  // the full-width letter are the same as in the list.
  EXPECT_NE(list.Find("\xEF\xBC\xA1.txt"), nullptr);
  EXPECT_EQ(list.Find("\xEF\xBD\x81.TXT"), nullptr) << "a full-width letter is no ASCII letter";
  EXPECT_EQ(list.Find("VIEWER.EXE"), nullptr);
  EXPECT_EQ(list.Find(""), nullptr);
}

// The writer reports three kinds of refusal: a bad name, a bad digest, and a name given twice.
// A.TXT and a.txt count as the same name because Find could not tell them apart.
TEST(DiskChecksums, WhatTheListCannotHoldIsNotWritten) {
  const struct {
    const char* what;
    std::vector<DiskChecksum> files;
    platform::Error expected;
  } kCases[] = {
      {"a path", {{"SUB\\A.TXT", kA}}, error::kInvalidName},
      {"a path with a slash", {{"SUB/A.TXT", kA}}, error::kInvalidName},
      {"a line break in a name", {{"A\nB.TXT", kA}}, error::kInvalidName},
      {"no name", {{"", kA}}, error::kInvalidName},
      {"a character no file name holds", {{"A?.TXT", kA}}, error::kInvalidName},
      {"a digest in upper case", {{"A.TXT", kUpperB}}, error::kInvalidData},
      {"a short digest", {{"A.TXT", kA.substr(1)}}, error::kInvalidData},
      {"one name twice", {{"A.TXT", kA}, {"a.txt", kB}}, error::kInvalidParameter},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // The text starts out filled so that the check below proves a refused call empties it; a
    // caller can't mistake old content or half a list for a result.
    std::string text = "left from before";
    EXPECT_EQ(DiskChecksumsText(c.files, text), c.expected);
    EXPECT_EQ(text, "");
  }
}

// The reader is more lenient than the writer: CR LF, a missing last line end, the " *" mark and
// upper-case digits are all accepted, though DiskChecksumsText writes none of them.
TEST(DiskChecksums, ReadsWhatSha256sumAndEditorsLeave) {
  const struct {
    const char* what;
    std::string text;
  } kCases[] = {
      {"CR LF line ends", kA + "  A.TXT\r\n" + kUpperB + "  B.TXT\r\n"},
      {"no line end after the last line", kA + "  A.TXT\n" + kB + "  B.TXT"},
      {"the binary mark and upper-case digits", kA + " *A.TXT\n" + kUpperB + " *B.TXT\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const DiskChecksumList list = ParseDiskChecksums(c.text);
    ASSERT_FALSE(list.Malformed()) << list.problem;
    ASSERT_NE(list.Find("A.TXT"), nullptr);
    ASSERT_NE(list.Find("B.TXT"), nullptr);
    EXPECT_EQ(*list.Find("A.TXT"), kA);
    EXPECT_EQ(*list.Find("B.TXT"), kB) << "digests compare in lower case";
  }
}

TEST(DiskChecksums, ALineOfAnotherShapeMakesTheWholeListMalformed) {
  const std::string good = kA + "  GOOD.TXT\n";
  const struct {
    const char* what;
    std::string text;
    const char* problem;
  } kCases[] = {
      {"an empty file", "", "no line at all"},
      {"an empty line", good + "\n" + kB + "  B.TXT\n", "line 2: an empty line"},
      {"a digest one digit short", good + kB.substr(1) + "  B.TXT\n", "line 2: no digest"},
      {"a digit that is no hexadecimal", good + "g" + kB.substr(1) + "  B.TXT\n",
       "line 2: no digest"},
      {"one blank after the digest", good + kB + " B.TXT\n", "line 2: the digest is not followed"},
      {"a tab after the digest", good + kB + "\tB.TXT\n", "line 2: the digest is not followed"},
      {"no name", good + kB + "  \n", "line 2: no name"},
      {"a name with a path", good + kB + "  SUB\\B.TXT\n", "line 2: a name with a path"},
      {"a name with a drive", good + kB + "  A:B.TXT\n", "line 2: a name with a path"},
      {"a control character in a name", good + kB + "  B\rC.TXT\n",
       "line 2: a name with a path or a character file names cannot hold"},
      {"sha256sum's escaped name", good + "\\" + kB + "  B\\nC.TXT\n", "line 2: no digest"},
      {"the tagged form", good + "SHA256 (B.TXT) = " + kB + "\n", "line 2: no digest"},
      {"a name twice, in another case", good + kB + "  good.txt\n",
       "line 2: good.txt is listed twice"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const DiskChecksumList list = ParseDiskChecksums(c.text);
    EXPECT_TRUE(list.Malformed());
    // The expected problem is only a part of the message, so the wording around it may change
    // without breaking the case.
    EXPECT_NE(list.problem.find(c.problem), std::string::npos) << list.problem;
    EXPECT_EQ(list.Find("GOOD.TXT"), nullptr) << "nothing of a malformed list is believed";
  }
}

}  // namespace
