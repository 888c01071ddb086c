// File checksums on the real platform: the digest of a file read in pieces by the platform's
// hashing provider is the one sha256sum gives for the same content, and the platform's own codes
// come back for what cannot be read.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/files/digest.h"
#include "platform/files/whole_file.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/wide_text.h"

namespace {

namespace fs = platform::fs;
namespace error = platform::error;
using platform::win32::UniqueFile;
using platform::win32::Wide;

// Three pieces and 17 bytes more; byte i is (7 i + i / 2048) mod 256.
std::string GeneratedContent() {
  std::string bytes(3 * fs::kDigestPiece + 17, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<char>((i * 7 + (i >> 11)) & 0xFF);
  }
  return bytes;
}

// sha256sum of that content, written by a few lines of Python.
constexpr char kGeneratedSha256[] =
    "2161b281566a833a7b5a5a8671bf5b3c1c06dfbaaf21a33ba526e6f20688a6b7";
constexpr char kEmptySha256[] = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

class RealDigest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    folder_ = platform::win32::Narrow(temp) + "digest_wine_" +
              std::to_string(GetCurrentProcessId()) + "\\";
    ASSERT_TRUE(CreateDirectoryW(Wide(folder_).c_str(), nullptr));
  }
  void TearDown() override {
    for (const char* name : {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.BIN", "EMPTY.BIN", "OPEN.BIN"}) {
      DeleteFileW(Wide(folder_ + name).c_str());
    }
    RemoveDirectoryW(Wide(folder_).c_str());
  }

  std::string folder_;
};

TEST_F(RealDigest, IsTheDigestSha256sumGives) {
  // A Japanese name: the path reaches the platform in UTF-16.
  const std::string path = folder_ + "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.BIN";
  const std::string bytes = GeneratedContent();
  ASSERT_EQ(fs::WriteAll(path, bytes), error::kSuccess);
  std::string hex;
  ASSERT_EQ(fs::FileSha256Hex(path, hex), error::kSuccess);
  EXPECT_EQ(hex, kGeneratedSha256);
  std::string fromMemory;
  ASSERT_EQ(fs::Sha256Hex(bytes, fromMemory), error::kSuccess);
  EXPECT_EQ(fromMemory, kGeneratedSha256);

  ASSERT_EQ(fs::WriteAll(folder_ + "EMPTY.BIN", ""), error::kSuccess);
  ASSERT_EQ(fs::FileSha256Hex(folder_ + "EMPTY.BIN", hex), error::kSuccess);
  EXPECT_EQ(hex, kEmptySha256);
}

TEST_F(RealDigest, GivesThePlatformsCodes) {
  const std::string open = folder_ + "OPEN.BIN";
  ASSERT_EQ(fs::WriteAll(open, "being written"), error::kSuccess);
  // Another program writing the file: what would be hashed is half old, half new.
  const UniqueFile writer(CreateFileW(Wide(open).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(writer);
  const struct {
    std::string path;
    platform::Error expected;
  } kCases[] = {
      {folder_ + "MISSING.BIN", error::kFileNotFound},
      {folder_ + "NO FOLDER\\MISSING.BIN", error::kPathNotFound},
      {folder_.substr(0, folder_.size() - 1), error::kAccessDenied},  // a folder
      {open, error::kSharingViolation},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path);
    std::string hex = "left from before";
    EXPECT_EQ(fs::FileSha256Hex(c.path, hex), c.expected);
    EXPECT_EQ(hex, "");
  }
}

}  // namespace
