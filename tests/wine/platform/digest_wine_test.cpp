// File checksums on the real platform: the digest of a file read in pieces by the platform's
// hashing provider is the one sha256sum gives for the same content, and the platform's own codes
// come back for what cannot be read; the rounds on the processor's SHA extensions give what the
// provider gives, for every length around a block's end and however the bytes are handed over.

#include <gtest/gtest.h>
#include <windows.h>
// windows.h first: the provider's header needs its types.
#include <bcrypt.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/files/digest.h"
#include "platform/files/whole_file.h"
#include "platform/win32/sha256_extensions.h"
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

std::string HexOf(const std::array<unsigned char, 32>& digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const unsigned char byte : digest) {
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 0x0F]);
  }
  return hex;
}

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

// The provider's digest, asked of it directly.
std::string ProviderSha256Hex(const std::string& bytes) {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
  std::array<UCHAR, 32> digest{};
  const bool done =
      BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0) == 0 &&
      BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0) == 0 &&
      BCryptHashData(hash, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data())),
                     static_cast<ULONG>(bytes.size()), 0) == 0 &&
      BCryptFinishHash(hash, digest.data(), static_cast<ULONG>(digest.size()), 0) == 0;
  if (hash != nullptr) BCryptDestroyHash(hash);
  if (algorithm != nullptr) BCryptCloseAlgorithmProvider(algorithm, 0);
  if (!done) return "the provider failed";
  return HexOf(digest);
}

TEST(ShaExtensions, GiveTheProvidersDigest) {
  if (!platform::win32::ProcessorHasShaExtensions()) {
    GTEST_SKIP() << "this processor has no SHA extensions";
  }
  // Every length up to three blocks and a few beyond, handed over whole, a byte at a time and in
  // pieces that straddle the blocks.
  std::vector<std::size_t> lengths;
  for (std::size_t n = 0; n <= 192; ++n) lengths.push_back(n);
  for (const std::size_t n : {1000u, 4096u, 65537u, 1000003u}) lengths.push_back(n);
  for (const std::size_t length : lengths) {
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i)
      bytes[i] = static_cast<char>((i * 131 + length) & 0xFF);
    const std::string expected = ProviderSha256Hex(bytes);
    for (const std::size_t piece : {length + 1, std::size_t{1}, std::size_t{37}, std::size_t{64}}) {
      if (piece == 1 && length > 4096) continue;
      SCOPED_TRACE(std::to_string(length) + " bytes in pieces of " + std::to_string(piece));
      platform::win32::Sha256Extensions sha;
      for (std::size_t at = 0; at < length; at += piece) {
        sha.Add(bytes.data() + at, std::min(piece, length - at));
      }
      EXPECT_EQ(HexOf(sha.Finish()), expected);
    }
  }
}

}  // namespace
