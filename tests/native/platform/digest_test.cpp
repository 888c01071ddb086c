// Checksums of files read in pieces: the same digest as of the bytes in memory wherever the
// pieces end, the standard one (as sha256sum gives it), and the platform's codes for what is no
// file or is held open by another program.

#include "platform/files/digest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files/whole_file.h"
#include "platform/sim/file_faults.h"
#include "tests/native/platform/sim_drives_fixture.h"

namespace {

using platform::fs::FileSha256Hex;
using platform::fs::kDigestPiece;
using platform::fs::Sha256Hex;
namespace error = platform::error;

std::string Bytes(std::size_t size) {
  std::string bytes(size, '\0');
  unsigned seed = 12345;
  for (char& c : bytes) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 16);
  }
  return bytes;
}

class FileDigestTest : public SimDrives {};

TEST_F(FileDigestTest, GivesTheDigestOfTheBytesWhereverThePiecesEnd) {
  std::filesystem::create_directory(Host("DISK1"));
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, kDigestPiece - 1, kDigestPiece,
                                 kDigestPiece + 1, 2 * kDigestPiece + 12345}) {
    SCOPED_TRACE(size);
    const std::string bytes = Bytes(size);
    ASSERT_TRUE(platform::fs::WriteAll("C:\\DISK1\\DATA.BIN", bytes).Ok());
    std::string fromMemory;
    ASSERT_TRUE(Sha256Hex(bytes, fromMemory).Ok());
    std::string fromFile;
    ASSERT_EQ(FileSha256Hex("c:\\disk1\\data.bin", fromFile), error::kSuccess);
    EXPECT_EQ(fromFile, fromMemory);
  }
}

TEST_F(FileDigestTest, IsTheStandardDigest) {
  const struct {
    const char* bytes;
    const char* sha256;  // as sha256sum gives it
  } kKnown[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
  };
  for (const auto& known : kKnown) {
    ASSERT_TRUE(platform::fs::WriteAll("C:\\KNOWN.TXT", known.bytes).Ok());
    std::string hex;
    ASSERT_EQ(FileSha256Hex("C:\\KNOWN.TXT", hex), error::kSuccess);
    EXPECT_EQ(hex, known.sha256);
  }
  // A host path is the host's own, as for the other file services.
  std::string hex;
  ASSERT_EQ(FileSha256Hex(Host("KNOWN.TXT"), hex), error::kSuccess);
  EXPECT_EQ(hex, kKnown[1].sha256);
}

TEST_F(FileDigestTest, NamesThePlatformsCodeForWhatIsNoFile) {
  std::filesystem::create_directory(Host("FOLDER"));
  const struct {
    const char* path;
    platform::Error expected;
  } kCases[] = {
      {"C:\\MISSING.BIN", error::kFileNotFound},
      {"C:\\NO FOLDER\\MISSING.BIN", error::kPathNotFound},
      {"Q:\\MISSING.BIN", error::kPathNotFound},
      {"C:\\FOLDER", error::kAccessDenied},
      {"C:\\BAD|NAME.BIN", error::kInvalidName},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path);
    std::string hex = "left from before";
    EXPECT_EQ(FileSha256Hex(c.path, hex), c.expected);
    EXPECT_EQ(hex, "");
  }
}

TEST_F(FileDigestTest, AFileAnotherProgramHoldsOpenIsASharingViolation) {
  ASSERT_TRUE(platform::fs::WriteAll("C:\\HELD.BIN", "held").Ok());
  platform::sim::HoldOpen("C:\\HELD.BIN");
  std::string hex;
  EXPECT_EQ(FileSha256Hex("C:\\held.bin", hex), error::kSharingViolation);
  platform::sim::LetGo("C:\\HELD.BIN");
  EXPECT_EQ(FileSha256Hex("C:\\HELD.BIN", hex), error::kSuccess);
  platform::sim::ClearFileFaults();
}

}  // namespace
