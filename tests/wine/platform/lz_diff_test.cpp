// The platform's LZ library against our SZDD decoder, on files compressed by Debian's mscompress:
// the recorded name (GetExpandedNameA against our rule), the expanded bytes (LZCopy against our
// decoder), and our file service on the library, which must hold every result to the length the
// header declares and turn damaged input into an error. Then the library on files compressed by
// our encoder: each must give back exactly what went in.

#include <gtest/gtest.h>
#include <windows.h>
// <windows.h> must come first.
#include <lzexpand.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/text.h"
#include "platform/files/lz/lz_file.h"
#include "platform/files/lz/szdd.h"
#include "platform/files/whole_file.h"
#include "setup/package/szdd_encoder.h"
#include "tests/shared/szdd_inputs.h"

namespace {

using namespace platform::lz;
using platform::text::SjisToUtf8;
using platform::text::Utf8ToSjis;
using platform::text::Utf8ToUtf16;

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

bool Exists(const std::string& path) {
  return GetFileAttributesA(Utf8ToSjis(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string Fixture(const std::string& name) {
  return ReadFileBytes(std::string(FIXTURE_DIR) + "\\szdd\\" + name);
}

class LzDiff : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(GetACP(), 932u) << "run with LANG=ja_JP.UTF-8";
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    dir_ = std::string(temp) + "lz_diff";
    CreateDirectoryA(dir_.c_str(), nullptr);
    CreateDirectoryA((dir_ + "\\sub.d").c_str(), nullptr);
  }
  std::string Path(const std::string& name) const { return dir_ + "\\" + name; }

  // What the platform's library makes of a file: raw LZOpenFileA/LZCopy, as the installer's
  // expansion step is described.
  std::string LibraryCopy(const std::string& source) const {
    const std::string target = Path("library.out");
    DeleteFileA(target.c_str());
    OFSTRUCT a{}, b{};
    INT in = LZOpenFileA(const_cast<char*>(source.c_str()), &a, OF_READ | OF_SHARE_DENY_WRITE);
    INT out = LZOpenFileA(const_cast<char*>(target.c_str()), &b, OF_CREATE);
    EXPECT_GE(in, 0);
    EXPECT_GE(out, 0);
    LZCopy(in, out);
    LZClose(in);
    LZClose(out);
    return ReadFileBytes(target);
  }

  std::string dir_;
};

struct NameCase {
  std::string name;
  bool platformReadsBytes;  // the platform sees a backslash or a letter inside a character
  // The 32-bit library takes more trail bytes for capitals than the 64-bit one: 0xDE ("ﾞ") and
  // 0xA0 (the second byte of "あ").
  bool platformReadsBytesIn32Bit = false;

  bool PlatformReadsBytes() const {
    return platformReadsBytes || (platformReadsBytesIn32Bit && sizeof(void*) == 4);
  }
};

const std::vector<NameCase> kNames = {
    {"viewer.ex_", false},
    {"VIEWER.EX_", false},
    {"Viewer.Ex_", false},
    {"README", false},
    {"A_", false},
    {"x.", false},
    {"x._", false},
    {"noext_", false},
    {"a.b.c_", false},
    {"ab.cde_", false},
    {"f.t__", false},
    {"123.45_", false},
    {"sub.d\\f.tx_", false},
    {"SUB.D\\f.TX_", false},
    {"データ.tx_", false},
    {"ﾃﾞｰﾀ.TX_", false},
    {"x.ｱ_", false},
    {"x.ａ_", false},
    {"x.Ａ_", false},
    {"x.ー_", false},
    {"x.｡_", false},
    {"x.ﾞ_", false, true},
    {"x.あ_", false, true},
    // "表" ends in the byte of "\"; "Д", "・", "１" in the bytes of "C", "E", "P"; "α" and "ｿ"
    // in 0xBF, which the platform takes for a capital.
    {"x.表_", true},
    {"x.Д_", true},
    {"x.・_", true},
    {"x.１_", true},
    {"x.α_", true},
    {"表.ｿ_", true}};

// Our rule reads characters; the platform's reads bytes of the Shift-JIS name. They agree on
// every name whose characters have no such bytes.
TEST_F(LzDiff, RecordedNameFollowsThePlatformsRule) {
  const std::string data = Fixture("text.txt_");
  for (char recorded : {'\0', 'e', 'E', '1', '_', '~'}) {
    std::string compressed = data;
    compressed[9] = recorded;
    SzddHeader header;
    ASSERT_TRUE(ReadHeader(compressed, header));
    for (const NameCase& c : kNames) {
      SCOPED_TRACE(c.name + " recorded " + std::to_string(recorded));
      const std::string path = Path(c.name);
      const std::string ansi = Utf8ToSjis(path);
      WriteFileBytes(ansi, compressed);
      char answer[MAX_PATH] = {};
      ASSERT_EQ(GetExpandedNameA(const_cast<char*>(ansi.c_str()), answer), 1);
      const std::string ours = ExpandedName(path, header);
      if (!c.PlatformReadsBytes()) {
        EXPECT_EQ(ours, SjisToUtf8(answer));
      }
      EXPECT_EQ(ExpandedPathOf(path), ours);
      DeleteFileA(ansi.c_str());
    }
  }
}

TEST_F(LzDiff, DoubleByteNamesKeepTheirCharacters) {
  SzddHeader header;
  header.missingChar = 'E';
  EXPECT_EQ(ExpandedName("x.表_", header), "x.表e");
  EXPECT_EQ(ExpandedName("表.ｿ_", header), "表.ｿe");
  EXPECT_EQ(ExpandedName("X.Д_", header), "X.ДE");
}

TEST_F(LzDiff, NamesOfPlainAndMissingFiles) {
  WriteFileBytes(Path("plain.tx_"), "not compressed");
  EXPECT_EQ(ExpandedPathOf(Path("plain.tx_")), Path("plain.tx_"));
  EXPECT_EQ(ExpandedPathOf(Path("missing.tx_")), "");
  EXPECT_EQ(ExpandedPathOf(Path(std::string(300, 'n') + ".tx_")), "");
}

// The library goes on to the end of the data; within the declared length it gives what our
// decoder gives, and our service on the library gives exactly the declared length.
TEST_F(LzDiff, ExpansionMatchesOurDecoder) {
  for (const char* name : {"empty.txt_", "one.txt_", "text.txt_", "random.bin_"}) {
    SCOPED_TRACE(name);
    const std::string compressed = Fixture(name);
    const std::string source = Path(name);
    WriteFileBytes(source, compressed);
    std::string ours;
    ASSERT_EQ(Expand(compressed, ours), ExpandResult::kOk);
    const std::string library = LibraryCopy(source);
    ASSERT_GE(library.size(), ours.size());
    EXPECT_EQ(library.substr(0, ours.size()), ours);
    ASSERT_EQ(ExpandFile(source, Path("EXPAND.BST")), platform::error::kSuccess);
    EXPECT_EQ(ReadFileBytes(Path("EXPAND.BST")), ours);
  }
}

// The library reads to the end of the data, so a byte too many (or too few) in what our encoder
// writes would show here; it reads the length from the header and the name's last character.
TEST_F(LzDiff, FilesOurEncoderCompressedExpandToTheirInput) {
  for (const szdd_inputs::Input& input : szdd_inputs::All()) {
    SCOPED_TRACE(input.name);
    std::string compressed;
    ASSERT_EQ(setup::CompressSzdd(input.data, 'n', compressed), platform::error::kSuccess);
    const std::string source = Path(input.name + ".bi_");
    WriteFileBytes(source, compressed);
    const std::string library = LibraryCopy(source);
    EXPECT_EQ(library.size(), input.data.size());
    EXPECT_TRUE(library == input.data);  // not EXPECT_EQ: a megabyte in a failure message

    OFSTRUCT of{};
    const INT file = LZOpenFileA(const_cast<char*>(source.c_str()), &of, OF_READ);
    ASSERT_GE(file, 0);
    EXPECT_EQ(LZSeek(file, 0, 2), static_cast<LONG>(input.data.size()));
    LZClose(file);
    char expanded[MAX_PATH] = {};
    ASSERT_EQ(GetExpandedNameA(const_cast<char*>(source.c_str()), expanded), 1);
    EXPECT_EQ(std::string(expanded), Path(input.name + ".bin"));

    ASSERT_EQ(ExpandFile(source, Path("EXPAND.BST")), platform::error::kSuccess);
    EXPECT_TRUE(ReadFileBytes(Path("EXPAND.BST")) == input.data);
    DeleteFileA(source.c_str());
  }
}

TEST_F(LzDiff, PlainFilesAreCopiedUnchanged) {
  const std::string original = Fixture("random.bin");
  WriteFileBytes(Path("plain.bin"), original);
  EXPECT_EQ(LibraryCopy(Path("plain.bin")), original);
  ASSERT_EQ(ExpandFile(Path("plain.bin"), Path("EXPAND.BST")), platform::error::kSuccess);
  EXPECT_EQ(ReadFileBytes(Path("EXPAND.BST")), original);
}

// The library reports nothing for a cut file; the service must, and must leave no file behind.
TEST_F(LzDiff, DamagedFilesAreErrorsOnBothSides) {
  const std::string compressed = Fixture("text.txt_");
  for (std::size_t cut : {14u, 15u, 16u, 20u, 100u, 1000u, 1986u}) {
    SCOPED_TRACE(cut);
    const std::string part = compressed.substr(0, cut);
    WriteFileBytes(Path("cut.tx_"), part);
    std::string ours;
    const ExpandResult decoded = Expand(part, ours);
    EXPECT_TRUE(decoded == ExpandResult::kTruncated || decoded == ExpandResult::kCorrupt);
    WriteFileBytes(Path("EXPAND.BST"), "stale");
    EXPECT_EQ(ExpandFile(Path("cut.tx_"), Path("EXPAND.BST")), platform::error::kInvalidData);
    EXPECT_FALSE(Exists(Path("EXPAND.BST")));
  }
  // A header declaring less than the data holds: the library writes it all, the file is cut back.
  std::string shorter = compressed;
  shorter[10] = 10;
  shorter[11] = shorter[12] = shorter[13] = 0;
  WriteFileBytes(Path("short.tx_"), shorter);
  ASSERT_EQ(ExpandFile(Path("short.tx_"), Path("EXPAND.BST")), platform::error::kSuccess);
  EXPECT_EQ(ReadFileBytes(Path("EXPAND.BST")), Fixture("text.txt").substr(0, 10));
}

TEST_F(LzDiff, PathsTheLibraryCannotTakeAreRefused) {
  namespace error = platform::error;
  EXPECT_EQ(ExpandFile(Path("missing.tx_"), Path("EXPAND.BST")), error::kFileNotFound);
  WriteFileBytes(Path("one.txt_"), Fixture("one.txt_"));
  EXPECT_EQ(ExpandFile(Path("one.txt_"), Path("no such folder\\EXPAND.BST")), error::kPathNotFound);
  const std::string deep = Path(std::string(200, 'd') + ".tx_");
  EXPECT_EQ(ExpandFile(deep, Path("EXPAND.BST")), error::kFilenameTooLong);
  EXPECT_EQ(ExpandFile(Path("one.txt_"), Path(std::string(200, 't'))), error::kFilenameTooLong);
}

// The library holds paths as ANSI text of at most 127 bytes: a Japanese character takes two of
// them, so a path of fewer than 128 characters can still be too long for it.
TEST_F(LzDiff, TheLibrarysPathLimitIsCountedInItsOwnBytes) {
  namespace error = platform::error;
  const std::string base = Path("");
  const auto bytesOf = [](const std::string& path) { return Utf8ToSjis(path).size(); };
  std::string fits = base + ".tx_";
  while (bytesOf(fits) + 2 <= 127) fits.insert(base.size(), "表");
  std::string tooLong = fits;
  tooLong.insert(base.size(), "表");
  ASSERT_LT(Utf8ToUtf16(tooLong).size(), 128u);  // it passes a count in characters
  for (const std::string& name : {fits, tooLong}) {
    ASSERT_EQ(platform::fs::WriteAll(name, Fixture("text.txt_")), error::kSuccess);
  }
  EXPECT_EQ(ExpandFile(fits, Path("EXPAND.BST")), error::kSuccess);
  EXPECT_EQ(ReadFileBytes(Path("EXPAND.BST")), Fixture("text.txt"));
  EXPECT_EQ(ExpandFile(tooLong, Path("EXPAND.BST")), error::kFilenameTooLong);
  EXPECT_EQ(ExpandFile(Path("one.txt_"), tooLong + ".out"), error::kFilenameTooLong);
  // A name the code page cannot hold would reach the library as another name.
  ASSERT_EQ(platform::fs::WriteAll(Path("café.tx_"), Fixture("one.txt_")), error::kSuccess);
  EXPECT_EQ(ExpandFile(Path("café.tx_"), Path("EXPAND.BST")), error::kInvalidName);
}

}  // namespace
