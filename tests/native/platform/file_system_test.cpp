// The simulated machine's file system: Windows paths on host files, the platform's attributes,
// error codes and search, and whole-file access through the same drives.

#include "platform/files/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/files/whole_file.h"
#include "platform/sim/drives.h"
#include "tests/native/platform/sim_drives_fixture.h"
#include "tests/shared/file_scenarios.h"
#include "tests/shared/platform_file_calls.h"

namespace {

namespace fs = platform::fs;

// Reads past the simulated drives, so a check does not depend on the code under test. Binary mode
// keeps CR LF as it is; a file that cannot be opened reads as an empty string.
std::string ReadHost(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary, closed at the end of the statement, so the bytes are on the host
// before the next call looks for them. An existing file is emptied first; a missing folder is not
// created.
void WriteHost(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Keeps the names in the order the search gives them, which the tests compare too. The constructor
// already finds the first match, so the loop starts with Found() and moves on with Next(); no
// match gives an empty list.
std::vector<std::string> Listed(const std::string& pattern) {
  std::vector<std::string> names;
  fs::FileSearch search(pattern);
  for (bool found = search.Found(); found; found = search.Next()) {
    names.push_back(search.Current().name);
  }
  return names;
}

using SimFileSystem = SimDrives;

TEST_F(SimFileSystem, ScenariosGiveThePlatformsCodes) {
  file_scenarios::PlatformFileCalls calls;
  const std::string base = "C:\\WORK";
  ASSERT_EQ(fs::MakeFolder(base), platform::error::kSuccess);
  for (const file_scenarios::Scenario& s : file_scenarios::Scenarios()) {
    SCOPED_TRACE(s.title);
    const file_scenarios::Outcome outcome = file_scenarios::Run(calls, base, s);
    // The steps that set the scene must succeed, or the error compared next would not be that of
    // the call under test.
    EXPECT_EQ(outcome.preparation, 0u);
    EXPECT_EQ(outcome.error, s.error);
    // Zero means that the scenario expects nothing about attributes, not that they must be zero.
    if (s.attributesAfter != 0) {
      EXPECT_EQ(outcome.attributesAfter, s.attributesAfter);
    }
    // Each scenario has to leave the base folder empty, since the next one runs in the same place.
    EXPECT_EQ(Listed(base + "\\*.*"), (std::vector<std::string>{".", ".."}));
  }
}

TEST_F(SimFileSystem, WindowsPathsFindHostFilesRegardlessOfCase) {
  std::filesystem::create_directories(Host("Windows/System"));
  WriteHost(Host("Windows/System/Vb.dll"), "dll");
  WriteHost(root_ + "/d/SETUP.INI", "ini");
  // The host names are in mixed case, and a host may tell cases apart, so the match has to be made
  // by the drive layer. TEMP is not created here: ".." cancels it in the path without the folder
  // having to exist.
  const char* const samePaths[] = {
      "C:\\WINDOWS\\SYSTEM\\VB.DLL",     "c:\\windows\\system\\vb.dll",
      "C:/Windows/System/Vb.dll",        "C:\\WINDOWS\\.\\TEMP\\..\\SYSTEM\\VB.DLL",
      "C:\\..\\WINDOWS\\SYSTEM\\VB.DLL",  // ".." stops at the drive
      "C:\\WINDOWS\\SYSTEM\\VB.DLL. .",   // trailing dots and blanks are dropped
  };
  for (const char* path : samePaths) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(fs::FileExists(path));
  }
  EXPECT_TRUE(fs::FileExists("d:\\setup.ini"));
  EXPECT_FALSE(fs::FileExists("C:\\WINDOWS\\SYSTEM"));  // a folder is no file
  std::uint32_t attributes = 0;
  // No drive E: is set up, and a missing drive is a missing path, not a missing file.
  EXPECT_EQ(fs::ReadAttributes("E:\\SETUP.INI", attributes), platform::error::kPathNotFound);
  EXPECT_EQ(fs::MakeFolder("C:\\WINDOWS\\A<B"), platform::error::kInvalidName);
  // A new name keeps the case it was given.
  ASSERT_EQ(fs::MakeFolder("C:\\WINDOWS\\NewOne"), platform::error::kSuccess);
  EXPECT_TRUE(std::filesystem::is_directory(Host("Windows/NewOne")));
}

TEST_F(SimFileSystem, RelativePathsStartAtTheCurrentFolder) {
  ASSERT_EQ(fs::MakeFolder("C:\\TEMP"), platform::error::kSuccess);
  EXPECT_EQ(fs::CurrentFolder(), "C:\\");
  ASSERT_EQ(fs::SetCurrentFolder("c:\\temp\\"), platform::error::kSuccess);
  // The trailing backslash is dropped and the folder's own case comes back, not the one typed.
  // Only a root keeps its backslash, as in "C:\" above.
  EXPECT_EQ(fs::CurrentFolder(), "C:\\TEMP");
  ASSERT_EQ(fs::MakeFolder("SUB"), platform::error::kSuccess);
  EXPECT_TRUE(std::filesystem::is_directory(Host("TEMP/SUB")));
  ASSERT_EQ(fs::MakeFolder("\\TOP"), platform::error::kSuccess);  // the current drive's root
  EXPECT_TRUE(std::filesystem::is_directory(Host("TOP")));
  ASSERT_EQ(fs::MakeFolder("C:REL"),
            platform::error::kSuccess);  // drive without backslash: its current folder
  EXPECT_TRUE(std::filesystem::is_directory(Host("TEMP/REL")));

  // A failed change leaves the current folder where it was.
  EXPECT_EQ(fs::SetCurrentFolder("C:\\NONE"), platform::error::kFileNotFound);
  EXPECT_EQ(fs::CurrentFolder(), "C:\\TEMP");
  // The platform keeps its current folder open: it cannot be removed.
  ASSERT_EQ(fs::RemoveFolder("C:\\TEMP\\SUB"), platform::error::kSuccess);
  // Both subfolders go first, so that the refusal below can only come from TEMP being the current
  // folder, not from its having contents.
  ASSERT_EQ(fs::RemoveFolder("C:\\TEMP\\REL"), platform::error::kSuccess);
  EXPECT_EQ(fs::RemoveFolder("C:\\TEMP"), platform::error::kSharingViolation);
  ASSERT_EQ(fs::SetCurrentFolder("C:\\"), platform::error::kSuccess);
  EXPECT_EQ(fs::RemoveFolder("C:\\TEMP"), platform::error::kSuccess);
}

TEST_F(SimFileSystem, PathLengthCountsUtf16UnitsUpToThePlatformsLimit) {
  // 259 units is the longest path, 260 is refused.
  const std::string folder = "C:\\" + std::string(200, 'a');
  // 3 units for the drive and root plus 200 make 203. With a backslash and 55 more that is 259,
  // which passes; with 56 it is 260, which is refused.
  ASSERT_EQ(fs::MakeFolder(folder), platform::error::kSuccess);
  EXPECT_EQ(fs::MakeFolder(folder + "\\" + std::string(55, 'b')), platform::error::kSuccess);
  EXPECT_EQ(fs::MakeFolder(folder + "\\" + std::string(56, 'c')),
            platform::error::kFilenameTooLong);
  // The full path counts, also when it is given relative to the current folder.
  ASSERT_EQ(fs::SetCurrentFolder(folder), platform::error::kSuccess);
  // 56 units by themselves are short, but 203 + 1 + 56 is 260 again.
  EXPECT_EQ(fs::MakeFolder(std::string(56, 'd')), platform::error::kFilenameTooLong);
  // A Japanese name counts its characters, not its UTF-8 bytes.
  std::string japanese = "C:\\";
  for (int i = 0; i < 80; ++i) japanese += "表";  // 240 bytes, 83 units in all
  EXPECT_EQ(fs::MakeFolder(japanese), platform::error::kSuccess);
  // A long path is refused whole, never cut or overrun.
  const std::string huge = "C:\\" + std::string(100000, 'x');
  EXPECT_EQ(fs::CopyOneFile(huge, huge, false), platform::error::kFilenameTooLong);
  // FileAge has no error code to return; -1 stands for every failure.
  EXPECT_EQ(fs::FileAge(huge), -1);
  EXPECT_FALSE(fs::FileExists(huge));
}

// A size past 4 GiB keeps its high part: cut to 32 bits, a 4 GiB + 1 file would count as 1 byte.
TEST_F(SimFileSystem, SearchSizesAreWholeAndTheCountableLimitIsTwoGibibytes) {
  // The largest countable size, 2147483647, then the first one past it, then 4294967297, whose low
  // 32 bits are just 1.
  for (const std::uint64_t size :
       {std::uint64_t{0x7FFFFFFF}, std::uint64_t{0x80000000}, (std::uint64_t{1} << 32) + 1}) {
    SCOPED_TRACE(size);
    // Empties the file left by the previous size before it is stretched again.
    WriteHost(Host("BIG.BIN"), "");
    std::filesystem::resize_file(Host("BIG.BIN"), size);  // sparse: takes no room
    fs::FileSearch search("C:\\BIG.BIN");
    ASSERT_TRUE(search.Found());
    EXPECT_EQ(search.Current().size, size);
    EXPECT_EQ(fs::IsCountableSize(search.Current().size), size <= 0x7FFFFFFF);
  }
}

TEST_F(SimFileSystem, SearchListsDotsThenNamesWithAttributesAndSizes) {
  ASSERT_EQ(fs::MakeFolder("C:\\DIR"), platform::error::kSuccess);
  ASSERT_EQ(fs::MakeFolder("C:\\DIR\\sub"), platform::error::kSuccess);
  WriteHost(Host("DIR/b.txt"), "12345");
  WriteHost(Host("DIR/A.TXT"), "");
  WriteHost(Host("DIR/noext"), "x");
  // Replaces the whole set of attributes: the search below finds exactly these two, without the
  // archive mark a new file carries. The file is addressed as B.TXT though it is stored as b.txt.
  ASSERT_EQ(fs::WriteAttributes("C:\\DIR\\B.TXT", fs::attr::kReadOnly | fs::attr::kHidden),
            platform::error::kSuccess);

  // Names are sorted without regard to case, so A.TXT comes before b.txt, and the folder takes its
  // place among the files.
  EXPECT_EQ(Listed("C:\\DIR\\*.*"),
            (std::vector<std::string>{".", "..", "A.TXT", "b.txt", "noext", "sub"}));
  EXPECT_EQ(Listed("C:\\dir\\*.TXT"), (std::vector<std::string>{"A.TXT", "b.txt"}));
  EXPECT_EQ(Listed("C:\\DIR\\?.txt"), (std::vector<std::string>{"A.TXT", "b.txt"}));
  // A pattern ending in ".*" also finds a name that has no extension.
  EXPECT_EQ(Listed("C:\\DIR\\noext.*"), (std::vector<std::string>{"noext"}));
  EXPECT_EQ(Listed("C:\\*.*"), (std::vector<std::string>{"DIR"}));  // no dots in a root

  fs::FileSearch search("C:\\DIR\\b.*");
  ASSERT_TRUE(search.Found());
  EXPECT_EQ(search.Current().attributes, fs::attr::kReadOnly | fs::attr::kHidden);
  EXPECT_EQ(search.Current().size, 5u);
  EXPECT_FALSE(search.Next());
  // Result() tells a search that simply ran out from one that failed; Next() returns false for the
  // end as well.
  EXPECT_EQ(search.Result(), platform::error::kNoMoreFiles);

  fs::FileSearch dots("C:\\DIR\\*.*");
  EXPECT_EQ(dots.Current().attributes, fs::attr::kDirectory);
  ASSERT_TRUE(dots.Next());
  EXPECT_EQ(dots.Current().name, "..");
  ASSERT_TRUE(dots.Next());
  // The third entry is A.TXT, the first after the two dot folders.
  EXPECT_EQ(dots.Current().attributes, fs::attr::kArchive);  // a new file
}

TEST_F(SimFileSystem, FileAgeIsThePackedLocalLastWriteTime) {
  WriteHost(Host("OLD.TXT"), "x");
  std::tm when{};
  when.tm_year = 2001 - 1900;
  when.tm_mon = 2;  // March
  when.tm_mday = 4;
  when.tm_hour = 13;
  when.tm_min = 45;
  when.tm_sec = 31;
  // Lets mktime work out whether daylight saving applied on that date, so the local time is
  // 13:45:31 in whatever zone the test runs.
  when.tm_isdst = -1;
  const utimbuf times{std::mktime(&when), std::mktime(&when)};
  ASSERT_EQ(utime(Host("OLD.TXT").c_str(), &times), 0);
  // Date in the high 16 bits, time in the low 16: year 21, month 3, day 4 give 10852; 13:45 and 15
  // give 28079. Seconds are stored halved, so 31 becomes 15 and the odd second is lost.
  const std::int32_t packed = ((2001 - 1980) << 25) | (3 << 21) | (4 << 16) |  //
                              (13 << 11) | (45 << 5) | (31 / 2);
  EXPECT_EQ(fs::FileAge("C:\\old.txt"), packed);
  // A copy keeps the age of its source.
  ASSERT_EQ(fs::CopyOneFile("C:\\OLD.TXT", "C:\\NEW.TXT", false), platform::error::kSuccess);
  EXPECT_EQ(fs::FileAge("C:\\NEW.TXT"), packed);
  EXPECT_EQ(fs::FileAge("C:\\NONE.TXT"), -1);
  // A folder has no age here, not even one that exists.
  EXPECT_EQ(fs::FileAge("C:\\"), -1);
}

TEST_F(SimFileSystem, WholeFilesOnTheDrivesKeepThePlatformsRules) {
  namespace error = platform::error;
  // The bytes go through unchanged in both directions, line ends included.
  ASSERT_EQ(fs::WriteAll("C:\\SETUP.INI", "[Title]\r\n"), error::kSuccess);
  EXPECT_EQ(ReadHost(Host("SETUP.INI")), "[Title]\r\n");
  std::string bytes;
  ASSERT_EQ(fs::ReadAll("c:\\setup.ini", bytes), error::kSuccess);
  EXPECT_EQ(bytes, "[Title]\r\n");

  ASSERT_EQ(fs::WriteAttributes("C:\\SETUP.INI", fs::attr::kReadOnly), error::kSuccess);
  EXPECT_EQ(fs::WriteAll("C:\\SETUP.INI", "changed"), error::kAccessDenied);
  // The refused write must not have emptied the file on its way to failing.
  EXPECT_EQ(ReadHost(Host("SETUP.INI")), "[Title]\r\n");

  EXPECT_EQ(fs::ReadAll("C:\\NONE.INI", bytes), error::kFileNotFound);
  // A failed read clears the output: the title read above is gone, so a caller cannot take old
  // bytes for new ones.
  EXPECT_EQ(bytes, "");
  // Writing creates a file but never the folder above it.
  EXPECT_EQ(fs::WriteAll("C:\\NONE\\A.INI", ""), error::kPathNotFound);
  EXPECT_EQ(fs::WriteAll("C:\\" + std::string(300, 'n'), ""), error::kFilenameTooLong);
}

TEST_F(SimFileSystem, PlainHostPathsStayTheHostsOwn) {
  // A path without a drive letter is taken as the host's and used as it is, yet a missing file
  // still gives the platform's code.
  const std::string path = root_ + "/plain.txt";
  ASSERT_EQ(fs::WriteAll(path, "plain"), platform::error::kSuccess);
  std::string bytes;
  ASSERT_EQ(fs::ReadAll(path, bytes), platform::error::kSuccess);
  EXPECT_EQ(bytes, "plain");
  EXPECT_EQ(fs::ReadAll(root_ + "/none.txt", bytes), platform::error::kFileNotFound);
}

// Needs no drives, hence a plain TEST without the fixture.
TEST(SimSystemMessages, JapaneseTextsEndInCrLf) {
  EXPECT_EQ(fs::SystemMessage(platform::Error(2)), "指定されたファイルが見つかりません。\r\n");
  EXPECT_EQ(fs::SystemMessage(platform::Error(145)), "ディレクトリが空ではありません。\r\n");
  // A code without a text gives an empty string, so a caller has to supply wording of its own.
  EXPECT_EQ(fs::SystemMessage(platform::Error(0x7FFFFFFF)), "");
}

}  // namespace
