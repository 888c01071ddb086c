// Sources checked against their disk's checksum list before the run copies them: a damaged file
// is told from a sound one, and a disk without a (usable) list, or a file the list does not
// name, is left to install as it always did.

#include "setup/install/source_check.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/files/digest.h"
#include "platform/files/file_system.h"
#include "platform/files/whole_file.h"
#include "setup/install/script/disk_checksums.h"
#include "tests/native/platform/sim_drives_fixture.h"

namespace {

namespace fs = platform::fs;
namespace error = platform::error;
using namespace setup;

std::string Digest(const std::string& bytes) {
  std::string hex;
  EXPECT_TRUE(fs::Sha256Hex(bytes, hex).Ok());
  return hex;
}

class SourceCheckTest : public SimDrives {
 public:
  void SetUp() override {
    SimDrives::SetUp();
    for (const char* folder : {"C:\\SET", "C:\\SET\\DISK1", "C:\\SET\\DISK2"}) {
      ASSERT_EQ(fs::MakeFolder(folder), error::kSuccess);
    }
    Put("C:\\SET\\DISK1\\A.TXT", "alpha");
    Put("C:\\SET\\DISK1\\VIEWER.EX_", "SZDD compressed");
    Put("C:\\SET\\DISK1\\EXTRA.TXT", "on the disk, not in its list");
  }

  static void Put(const std::string& path, const std::string& bytes) {
    ASSERT_EQ(fs::WriteAll(path, bytes), error::kSuccess);
  }

  // The list the builder would write for these files of the folder as they are now.
  static void List(const std::string& folder, const std::vector<std::string>& names) {
    std::vector<DiskChecksum> files;
    for (const std::string& name : names) {
      std::string bytes;
      ASSERT_TRUE(fs::ReadAll(folder + name, bytes).Ok()) << name;
      files.push_back(DiskChecksum{name, Digest(bytes)});
    }
    std::string text;
    ASSERT_EQ(DiskChecksumsText(files, text), error::kSuccess);
    Put(folder + kDiskChecksumsName, text);
  }
};

constexpr char kDisk1[] = "C:\\SET\\DISK1\\";

struct VerdictCase {
  const char* what;
  std::function<void()> arrange;  // the disk as it reaches the user
  const char* source;
  SourceVerdict verdict;
  const char* expected;  // the bytes whose digest is listed; nullptr: none
  const char* actual;    // the bytes whose digest the file has; nullptr: none
  platform::Error error;
  const char* problem;  // words of the list's problem; "" for none
};

const auto kListAAndViewer = [] { SourceCheckTest::List(kDisk1, {"A.TXT", "VIEWER.EX_"}); };

const VerdictCase kVerdicts[] = {
    {"a listed file as it was built", kListAAndViewer, "C:\\SET\\DISK1\\A.TXT",
     SourceVerdict::kMatches, "alpha", "alpha", error::kSuccess, ""},
    {"a listed file with one byte changed",
     [] {
       kListAAndViewer();
       SourceCheckTest::Put("C:\\SET\\DISK1\\A.TXT", "alphb");
     },
     "C:\\SET\\DISK1\\A.TXT", SourceVerdict::kDamaged, "alpha", "alphb", error::kSuccess, ""},
    {"a listed file cut short",
     [] {
       kListAAndViewer();
       SourceCheckTest::Put("C:\\SET\\DISK1\\VIEWER.EX_", "SZDD");
     },
     "C:\\SET\\DISK1\\VIEWER.EX_", SourceVerdict::kDamaged, "SZDD compressed", "SZDD",
     error::kSuccess, ""},
    {"the source named in another case than the list", kListAAndViewer, "c:\\set\\disk1\\a.txt",
     SourceVerdict::kMatches, "alpha", "alpha", error::kSuccess, ""},
    {"the list naming the file in another case",
     [] {
       std::string text;
       ASSERT_EQ(DiskChecksumsText({{"viewer.ex_", Digest("SZDD compressed")}}, text),
                 error::kSuccess);
       SourceCheckTest::Put("C:\\SET\\DISK1\\SHA256.SUM", text);
     },
     "C:\\SET\\DISK1\\VIEWER.EX_", SourceVerdict::kMatches, "SZDD compressed", "SZDD compressed",
     error::kSuccess, ""},
    {"a disk without a list", [] {}, "C:\\SET\\DISK1\\A.TXT", SourceVerdict::kNoList, nullptr,
     nullptr, error::kSuccess, ""},
    {"a file the list does not name", kListAAndViewer, "C:\\SET\\DISK1\\EXTRA.TXT",
     SourceVerdict::kNotListed, nullptr, nullptr, error::kSuccess, ""},
    {"a malformed list, though its first line names the file",
     [] {
       SourceCheckTest::Put("C:\\SET\\DISK1\\SHA256.SUM",
                            Digest("alpha") + "  A.TXT\nthis is no line of a list\n");
     },
     "C:\\SET\\DISK1\\A.TXT", SourceVerdict::kMalformedList, nullptr, nullptr, error::kSuccess,
     "line 2:"},
    {"an empty list", [] { SourceCheckTest::Put("C:\\SET\\DISK1\\SHA256.SUM", ""); },
     "C:\\SET\\DISK1\\A.TXT", SourceVerdict::kMalformedList, nullptr, nullptr, error::kSuccess,
     "no line at all"},
    {"a listed file gone from the disk",
     [] {
       kListAAndViewer();
       ASSERT_EQ(fs::DeleteOneFile("C:\\SET\\DISK1\\A.TXT"), error::kSuccess);
     },
     "C:\\SET\\DISK1\\A.TXT", SourceVerdict::kUnreadable, "alpha", nullptr, error::kFileNotFound,
     ""},
};

class SourceVerdicts : public SourceCheckTest, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(SourceVerdicts, TellWhatTheRunIsAboutToCopy) {
  const VerdictCase& c = GetParam();
  c.arrange();
  SourceChecker checker;
  const SourceCheck check = checker.Check(c.source);
  EXPECT_EQ(check.verdict, c.verdict);
  // Beside the source, as the source names its folder.
  const std::string source = c.source;
  EXPECT_EQ(check.listPath, source.substr(0, source.rfind('\\') + 1) + "SHA256.SUM");
  EXPECT_EQ(check.expected, c.expected ? Digest(c.expected) : "");
  EXPECT_EQ(check.actual, c.actual ? Digest(c.actual) : "");
  EXPECT_EQ(check.error, c.error);
  if (*c.problem == '\0') {
    EXPECT_EQ(check.problem, "");
  } else {
    EXPECT_NE(check.problem.find(c.problem), std::string::npos) << check.problem;
  }
}

// Test names tell the case; the values need no printing.
void PrintTo(const VerdictCase& c, std::ostream* out) { *out << c.what; }

INSTANTIATE_TEST_SUITE_P(Cases, SourceVerdicts, ::testing::ValuesIn(kVerdicts),
                         [](const auto& info) {
                           std::string name;
                           for (const char c : std::string(info.param.what)) {
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           }
                           return name;
                         });

TEST_F(SourceCheckTest, EachDiskIsCheckedAgainstItsOwnList) {
  // The same name on two disks, with other contents: each is sound against its own disk's list.
  Put("C:\\SET\\DISK2\\A.TXT", "alpha, second edition");
  List(kDisk1, {"A.TXT"});
  List("C:\\SET\\DISK2\\", {"A.TXT"});
  SourceChecker checker;
  EXPECT_EQ(checker.Check("C:\\SET\\DISK1\\A.TXT").verdict, SourceVerdict::kMatches);
  const SourceCheck second = checker.Check("C:\\SET\\DISK2\\A.TXT");
  EXPECT_EQ(second.verdict, SourceVerdict::kMatches);
  EXPECT_EQ(second.listPath, "C:\\SET\\DISK2\\SHA256.SUM");
  EXPECT_EQ(checker.Check("C:\\SET\\DISK1\\A.TXT").verdict, SourceVerdict::kMatches);
}

TEST_F(SourceCheckTest, AListIsReadOnceUntilItIsForgotten) {
  List(kDisk1, {"A.TXT"});
  SourceChecker checker;
  ASSERT_EQ(checker.Check("C:\\SET\\DISK1\\A.TXT").verdict, SourceVerdict::kMatches);
  // Another disk in the same drive: its list is another, and only read once the old one is
  // forgotten.
  Put("C:\\SET\\DISK1\\A.TXT", "the next disk's A.TXT");
  List(kDisk1, {"A.TXT", "EXTRA.TXT"});
  EXPECT_EQ(checker.Check("C:\\SET\\DISK1\\EXTRA.TXT").verdict, SourceVerdict::kNotListed);
  EXPECT_EQ(checker.Check("C:\\set\\disk1\\A.TXT").verdict, SourceVerdict::kDamaged);
  checker.Forget();
  EXPECT_EQ(checker.Check("C:\\SET\\DISK1\\A.TXT").verdict, SourceVerdict::kMatches);
  EXPECT_EQ(checker.Check("C:\\SET\\DISK1\\EXTRA.TXT").verdict, SourceVerdict::kMatches);
}

}  // namespace
