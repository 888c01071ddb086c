// The LZ file service on our decoder: expansion into a file, plain files copied, and damaged
// input never leaving a file behind.

#include "platform/files/lz/lz_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace platform::lz;
namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // the next call reads them.
  std::ofstream(path, std::ios::binary) << bytes;
}

class LzFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at once apart; tests within one process reuse the
    // path, so TearDown must empty it.
    dir_ = fs::temp_directory_path() / ("lz_file_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string At(const std::string& name) const { return (dir_ / name).string(); }
  static std::string Fixture(const std::string& name) {
    return ReadBytes(fs::path(FIXTURE_DIR) / "szdd" / name);
  }
  fs::path dir_;
};

TEST_F(LzFile, ExpandsCompressedAndCopiesPlainFiles) {
  WriteBytes(At("text.txt_"), Fixture("text.txt_"));
  ASSERT_EQ(ExpandFile(At("text.txt_"), At("EXPAND.BST")), platform::error::kSuccess);
  EXPECT_EQ(ReadBytes(At("EXPAND.BST")), Fixture("text.txt"));
  EXPECT_EQ(ExpandedPathOf(At("text.txt_")), At("text.txt"));

  WriteBytes(At("plain.tx_"), "not compressed");
  // The target still holds the expanded text, so the copy must replace it whole.
  ASSERT_EQ(ExpandFile(At("plain.tx_"), At("EXPAND.BST")), platform::error::kSuccess);
  EXPECT_EQ(ReadBytes(At("EXPAND.BST")), "not compressed");
  EXPECT_EQ(ExpandedPathOf(At("plain.tx_")), At("plain.tx_"));
}

TEST_F(LzFile, DamagedOrMissingSourcesLeaveNoFile) {
  // The first 1000 bytes keep the header, so the source counts as compressed and fails in its data
  // instead of being copied as plain.
  WriteBytes(At("cut.tx_"), Fixture("text.txt_").substr(0, 1000));
  // An older target must go too when expansion fails.
  WriteBytes(At("EXPAND.BST"), "stale");
  EXPECT_EQ(ExpandFile(At("cut.tx_"), At("EXPAND.BST")), platform::error::kInvalidData);
  EXPECT_FALSE(fs::exists(At("EXPAND.BST")));
  EXPECT_EQ(ExpandFile(At("missing.tx_"), At("EXPAND.BST")), platform::error::kFileNotFound);
  EXPECT_EQ(ExpandedPathOf(At("missing.tx_")), "");
  WriteBytes(At("one.txt_"), Fixture("one.txt_"));
  // The source is intact here, so the error comes from the target's folder.
  EXPECT_EQ(ExpandFile(At("one.txt_"), At("no folder/EXPAND.BST")), platform::error::kPathNotFound);
}

}  // namespace
