// The setup program's file-system utilities on the simulated machine.

#include "setup/util/fileutil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/files/file_system.h"
#include "tests/native/platform/sim_drives_fixture.h"

namespace {

using namespace setup;
namespace fs = platform::fs;

// Runs the forced copy and delete, the folder check and the folder creation on simulated drives,
// and checks both the returned code and what is left behind. Write, Read and IsFolder go straight
// to the host's files through Host, while Attributes and the functions under test take Windows
// paths such as C:\DST.TXT. A test therefore names the same file in two ways, with the drive
// letter for one side and without it for the other. The tests of SetupFileNames work on text alone
// and use no fixture.
class SetupFiles : public SimDrives {
 protected:
  // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
  // before the next call. Binary mode keeps them unchanged.
  void Write(const std::string& belowC, const std::string& bytes) {
    std::ofstream(Host(belowC), std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads as an empty string, the same as an empty file.
  std::string Read(const std::string& belowC) {
    std::ifstream in(Host(belowC), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::uint32_t Attributes(const std::string& path) {
    std::uint32_t attributes = 0;
    // All bits set marks a failed read; no attribute value expected in these tests equals it, so
    // the comparison fails.
    return fs::ReadAttributes(path, attributes).Ok() ? attributes : 0xFFFFFFFF;
  }
  bool IsFolder(const std::string& belowC) { return std::filesystem::is_directory(Host(belowC)); }
};

TEST_F(SetupFiles, CopyFileForcedOverwritesProtectedTargetsAndLeavesThemArchiveOnly) {
  Write("SRC.TXT", "new");
  const std::uint32_t protections[] = {fs::attr::kReadOnly, fs::attr::kHidden,
                                       fs::attr::kSystem | fs::attr::kReadOnly};
  for (const std::uint32_t protection : protections) {
    SCOPED_TRACE(protection);
    // Each pass puts the old text back; otherwise the "new" of the pass before would hide a copy
    // that did nothing.
    Write("DST.TXT", "old");
    ASSERT_EQ(fs::WriteAttributes("C:\\DST.TXT", protection), platform::error::kSuccess);
    EXPECT_EQ(CopyFileForced("C:\\SRC.TXT", "C:\\DST.TXT"), platform::error::kSuccess);
    EXPECT_EQ(Read("DST.TXT"), "new");
    // Equality, not a bit test: the protecting attributes must be gone, not merely joined by the
    // archive one.
    EXPECT_EQ(Attributes("C:\\DST.TXT"), fs::attr::kArchive);
  }
}

TEST_F(SetupFiles, CopyFileForcedOfAReadOnlySourceGivesAWritableTarget) {
  Write("SRC.TXT", "data");
  ASSERT_EQ(fs::WriteAttributes("C:\\SRC.TXT", fs::attr::kReadOnly), platform::error::kSuccess);
  EXPECT_EQ(CopyFileForced("C:\\SRC.TXT", "C:\\DST.TXT"), platform::error::kSuccess);
  // A plain Windows copy passes the source's attributes on, so the read-only one has to be taken
  // off the target.
  EXPECT_EQ(Attributes("C:\\DST.TXT"), fs::attr::kArchive);
  EXPECT_EQ(Attributes("C:\\SRC.TXT"), fs::attr::kReadOnly);  // the source is left alone
}

TEST_F(SetupFiles, CopyFileForcedFailuresComeBackAsCodes) {
  Write("DST.TXT", "kept");
  ASSERT_EQ(fs::WriteAttributes("C:\\DST.TXT", fs::attr::kReadOnly), platform::error::kSuccess);
  // The target's protection is lifted before the copy is tried. A missing source therefore leaves
  // the old content in place but the read-only attribute cleared.
  EXPECT_EQ(CopyFileForced("C:\\NONE.TXT", "C:\\DST.TXT"), platform::Error(2));
  EXPECT_EQ(Read("DST.TXT"), "kept");
  EXPECT_EQ(Attributes("C:\\DST.TXT"), fs::attr::kArchive);  // only its attributes changed

  Write("SRC.TXT", "x");
  // A missing folder in the target path gives 3, unlike the 2 for a missing source file.
  EXPECT_EQ(CopyFileForced("C:\\SRC.TXT", "C:\\NOFOLDER\\DST.TXT"), platform::Error(3));
  EXPECT_EQ(CopyFileForced("C:\\SRC.TXT", "C:\\" + std::string(300, 'x')), platform::Error(206));
}

TEST_F(SetupFiles, DeleteFileForcedRemovesProtectedFiles) {
  Write("RO.TXT", "x");
  ASSERT_EQ(fs::WriteAttributes("C:\\RO.TXT", fs::attr::kReadOnly | fs::attr::kHidden),
            platform::error::kSuccess);
  // The lower-case path must find RO.TXT, as names on the simulated drive match regardless of
  // case.
  EXPECT_EQ(DeleteFileForced("C:\\ro.txt"), platform::error::kSuccess);
  EXPECT_FALSE(std::filesystem::exists(Host("RO.TXT")));
  EXPECT_EQ(DeleteFileForced("C:\\RO.TXT"), platform::Error(2));
  EXPECT_EQ(DeleteFileForced("C:\\NOFOLDER\\RO.TXT"), platform::Error(3));
  ASSERT_EQ(fs::MakeFolder("C:\\DIR"), platform::error::kSuccess);
  // The refusal must also leave the folder standing, which the next line checks.
  EXPECT_EQ(DeleteFileForced("C:\\DIR"), platform::Error(5));  // a folder is no file
  EXPECT_TRUE(IsFolder("DIR"));
}

TEST_F(SetupFiles, FolderExistsLooksForAVisibleEntry) {
  ASSERT_EQ(fs::MakeFolder("C:\\WINDOWS"), platform::error::kSuccess);
  Write("FILE.TXT", "x");
  struct Case {
    const char* path;
    bool exists;
  };
  const Case cases[] = {
      {"C:\\WINDOWS", true},
      {"C:\\WINDOWS\\", true},  // empty, with its "."
      {"c:\\windows", true},
      {"C:\\FILE.TXT", false},  // a file
      {"C:\\FILE.TXT\\", false},
      {"C:\\NONE", false},
      {"C:\\", true},
      {"", true},       // the current drive's root
      {"D:\\", false},  // an empty root
      {"E:\\", false},  // no such drive
      {"C:\\WINDOWS\\..\\WINDOWS", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FolderExists(c.path), c.exists);
  }
}

TEST_F(SetupFiles, FolderExistsIgnoresHiddenAndSystemEntriesInARoot) {
  // Host reaches only below drive C, so the file on drive D is written through root_.
  std::ofstream(root_ + "/d/PAGEFILE.SYS") << "x";
  ASSERT_EQ(fs::WriteAttributes("D:\\PAGEFILE.SYS", fs::attr::kHidden), platform::error::kSuccess);
  EXPECT_FALSE(FolderExists("D:\\"));
  ASSERT_EQ(fs::WriteAttributes("D:\\PAGEFILE.SYS", fs::attr::kSystem), platform::error::kSuccess);
  EXPECT_FALSE(FolderExists("D:"));
  // The file stays the same throughout; only its attributes change the answer.
  ASSERT_EQ(fs::WriteAttributes("D:\\PAGEFILE.SYS", fs::attr::kArchive), platform::error::kSuccess);
  EXPECT_TRUE(FolderExists("D:\\"));
}

TEST_F(SetupFiles, ForceFoldersCreatesEveryLevelThatABackslashEnds) {
  EXPECT_EQ(ForceFolders("C:\\NEW1\\NEW2\\"), platform::error::kSuccess);
  EXPECT_TRUE(IsFolder("NEW1/NEW2"));

  EXPECT_EQ(ForceFolders("C:\\A1\\A2"), platform::error::kSuccess);
  EXPECT_TRUE(IsFolder("A1"));
  // No backslash follows A2, so it is taken as a name within A1 and not as a level to make.
  EXPECT_FALSE(std::filesystem::exists(Host("A1/A2")));

  // Nothing to make: true, and nothing changes.
  const auto before = std::filesystem::last_write_time(Host("NEW1"));
  EXPECT_EQ(ForceFolders("C:\\NEW1\\NEW2\\"), platform::error::kSuccess);
  // Creating or removing an entry changes the time of the folder that holds it, so an equal time
  // shows that NEW2 was not made again.
  EXPECT_EQ(std::filesystem::last_write_time(Host("NEW1")), before);

  // Names whose Shift-JIS form ends in the byte 0x5C are whole names, no level breaks.
  EXPECT_EQ(ForceFolders("C:\\表\\ソフト\\"), platform::error::kSuccess);
  EXPECT_TRUE(IsFolder("表/ソフト"));

  // Without any backslash there is no level to make, which counts as success.
  EXPECT_EQ(ForceFolders(""), platform::error::kSuccess);
  EXPECT_EQ(ForceFolders("NOBACKSLASH"), platform::error::kSuccess);
  EXPECT_FALSE(std::filesystem::exists(Host("NOBACKSLASH")));
}

TEST_F(SetupFiles, ForceFoldersReportsTheLastCreationThatFailed) {
  Write("FILE", "x");
  // A file stands where a level should be: that level and those below it fail.
  EXPECT_EQ(ForceFolders("C:\\FILE\\SUB\\"), platform::error::kPathNotFound);
  // FILE itself fails with "already exists". In the call before, SUB fails after it with "path not
  // found", and that later code is the one returned.
  EXPECT_EQ(ForceFolders("C:\\FILE\\"), platform::error::kAlreadyExists);
  EXPECT_EQ(ForceFolders("E:\\NODRIVE\\"), platform::error::kPathNotFound);
  EXPECT_EQ(ForceFolders("C:\\" + std::string(300, 'x') + "\\"), platform::error::kFilenameTooLong);
}

// A hidden folder below a hidden parent, holding nothing visible, is not seen by FolderExists
// (its "." and ".." entries are hidden too); making it again must not count as a failure.
TEST_F(SetupFiles, ForceFoldersTakesAnExistingHiddenFolderAsMade) {
  for (const char* level : {"C:\\HIDDEN", "C:\\HIDDEN\\APP"}) {
    ASSERT_EQ(fs::MakeFolder(level), platform::error::kSuccess);
    // The parent is made and hidden before its child, so that both levels are hidden when
    // ForceFolders meets them.
    ASSERT_EQ(fs::WriteAttributes(level, fs::attr::kDirectory | fs::attr::kHidden),
              platform::error::kSuccess);
  }
  // Guards the premise: if FolderExists saw the folder, the calls below would no longer test
  // making an existing one again.
  ASSERT_FALSE(FolderExists("C:\\HIDDEN\\APP\\"));
  EXPECT_EQ(ForceFolders("C:\\HIDDEN\\APP\\"), platform::error::kSuccess);
  // Passing over the two hidden levels must not stop the missing one below them from being made.
  EXPECT_EQ(ForceFolders("C:\\HIDDEN\\APP\\SUB\\"), platform::error::kSuccess);
  EXPECT_TRUE(IsFolder("HIDDEN/APP/SUB"));
}

TEST(SetupFileNames, IsComponentFile) {
  struct Case {
    const char* name;
    bool component;
  };
  // ".dll" or ".ocx" is looked for in the whole text and regardless of case, so A.DLL.BAK counts,
  // while "DLL" without its dot does not.
  const Case cases[] = {
      {"x.dll", true},      {"C:\\WINDOWS\\SYSTEM\\Y.OCX", true},
      {"A.DLL.BAK", true},  {"A.EXE", false},
      {"", false},          {"DLL", false},
      {"a.Ocx", true},      {"C:\\.DLLS\\A.EXE", true},  // anywhere, also in a folder
      {"ａ.ｄｌｌ", false},                              // full-width letters are other characters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsComponentFile(c.name), c.component);
  }
}

TEST(SetupFileNames, SystemErrorTextIsTheSystemsMessageInFullWidth) {
  EXPECT_EQ(SystemErrorText(platform::Error(0)), "");
  EXPECT_EQ(SystemErrorText(platform::Error(2)), "指定されたファイルが見つかりません。\r\n");
  // The space between the last two words of the volume label comes out full-width too, while the
  // closing line break stays as it is.
  EXPECT_EQ(SystemErrorText(platform::Error(123)),
            "ファイル名、ディレクトリ名、またはボリューム　ラベルの構文が間違っています。\r\n");
  // A code for which the system has no message gives an empty text, just as 0 does.
  EXPECT_EQ(SystemErrorText(platform::Error(0x7FFFFFFF)), "");
}

}  // namespace
