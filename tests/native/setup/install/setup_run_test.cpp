// The install run from its start to its last file, on a package on the simulated drives, with
// the dialog's answers scripted.

#include "setup/install/setup_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/core/text.h"
#include "platform/files/file_system.h"
#include "platform/files/whole_file.h"
#include "tests/native/fixture_bytes.h"
#include "tests/native/platform/sim_drives_fixture.h"
#include "tests/native/setup/install/fake_host.h"

namespace {

namespace fs = platform::fs;
namespace mb = platform::mb;
using setup::PhaseEnd;

constexpr const char* kScript = R"([MakeFolder]
Folder1=(App)DATA
[CopyFile]
File1=(App)\README.TXT
File2=(App)\viewer.ex_
File3=(App)\DATA\SONG.TXT|曲１.TXT
File4=(Dch)(App)\DISK2.TXT
)";

std::string Fixture(const std::string& name) { return FixtureBytes("szdd/" + name); }

class SetupRun : public SimDrives {
 protected:
  void SetUp() override {
    SimDrives::SetUp();
    for (const char* folder : {"C:\\DISK", "C:\\TEMP", "C:\\Program Files"}) {
      ASSERT_EQ(fs::MakeFolder(folder), platform::error::kSuccess);
    }
    Put("C:\\DISK\\README.TXT", "read me");
    std::string compressed = Fixture("text.txt_");
    compressed[9] = 'e';
    Put("C:\\DISK\\viewer.ex_", compressed);
    Put("C:\\DISK\\SONG.TXT", "song");
  }
  static void Put(const std::string& path, const std::string& bytes) {
    ASSERT_EQ(fs::WriteAll(path, bytes), platform::error::kSuccess);
  }
  static setup::SetupRequest Request() {
    setup::SetupRequest request;
    request.script = setup::ScriptBytesReader(platform::text::Utf8ToSjis(kScript));
    request.sourceFolder = "C:\\DISK\\";
    request.folders.programFiles = "C:\\Program Files";
    request.folders.windows = "C:\\WINDOWS";
    request.folders.system = "C:\\WINDOWS\\SYSTEM";
    request.folders.temp = "C:\\TEMP\\";
    request.setupSpeed = 3;
    request.folderBoxText = "C:\\Program Files\\Viewer\\";
    return request;
  }
  // The answers of a user who lets the folder be made and puts in the second disk.
  static void AnswerAsTheUser(run_test::FakeHost& host) {
    host.Answer(mb::kIdYes);  // make the folder
    host.Answer(mb::kIdOk, [] { Put("C:\\DISK\\DISK2.TXT", "second disk"); });
  }
  std::size_t InstalledFiles() const {
    const std::filesystem::path target = Host("Program Files/Viewer");
    if (!std::filesystem::exists(target)) return 0;
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(target)) {
      if (entry.is_regular_file()) ++count;
    }
    return count;
  }
};

TEST_F(SetupRun, APackageIsInstalledFromItsFirstToItsLastFile) {
  run_test::FakeHost host;
  AnswerAsTheUser(host);
  const setup::SetupProgress progress = RunSetupToTheLastFile(Request(), host);

  EXPECT_EQ(progress.end, PhaseEnd::kDone);
  EXPECT_EQ(host.events, (std::vector<std::string>{"lock", "offer abort"}));
  EXPECT_EQ(host.statuses[0], "セットアップを開始します．．．");
  EXPECT_EQ(host.statuses[1], "セットアップ情報を作成しています．．．");
  std::string bytes;
  EXPECT_TRUE(fs::ReadAll("C:\\Program Files\\Viewer\\VIEWER.EXE", bytes).Ok());
  EXPECT_EQ(bytes, Fixture("text.txt"));
  EXPECT_TRUE(fs::FileExists("C:\\Program Files\\Viewer\\DATA\\曲１.TXT"));
  EXPECT_TRUE(fs::FileExists("C:\\Program Files\\Viewer\\DISK2.TXT"));
  EXPECT_EQ(InstalledFiles(), 4u);
  EXPECT_EQ(progress.run.failureCount, 0) << progress.run.failureText;
  EXPECT_FALSE(progress.run.sizeKnown);  // the second disk's file was not there to be measured
  EXPECT_EQ(progress.run.diskNumber, 2);
  EXPECT_EQ(progress.run.deleteFolders.Slots()[0], "C:\\Program Files\\Viewer\\DATA\\");
  EXPECT_EQ(progress.run.deleteFiles.Slots()[2], "C:\\Program Files\\Viewer\\DATA\\曲１.TXT");
  EXPECT_EQ(host.labels.back(), "100%(4/4)");
  EXPECT_EQ(host.pausedMs, 1000 + 3 * (1 + 4));  // the start, one folder, four files
}

// An abort confirmed at any check point ends the run there: what was made stays, nothing more
// is made.
TEST_F(SetupRun, AnAbortAtEveryCheckPointEndsTheRunThere) {
  run_test::FakeHost whole;
  AnswerAsTheUser(whole);
  ASSERT_EQ(RunSetupToTheLastFile(Request(), whole).end, PhaseEnd::kDone);
  const int checks = whole.checks;
  ASSERT_EQ(checks, 2 + 1 + 1 + 2 * 4 + 1);

  std::size_t before = 0;
  for (int at = 1; at <= checks; ++at) {
    SCOPED_TRACE(at);
    std::filesystem::remove_all(Host("Program Files/Viewer"));
    std::filesystem::remove(Host("DISK/DISK2.TXT"));
    run_test::FakeHost host;
    AnswerAsTheUser(host);
    host.abortAtCheck = at;
    const setup::SetupProgress progress = RunSetupToTheLastFile(Request(), host);
    EXPECT_EQ(progress.end, PhaseEnd::kAbortRequested);
    // Nothing happens behind the check that saw the abort; the first check comes before the
    // button asks for one, so an abort there is seen at the next.
    EXPECT_EQ(host.checks, std::max(at, 2));
    const std::size_t installed = InstalledFiles();
    EXPECT_GE(installed, before);
    before = installed;
    if (at <= 3) {  // up to the folder check, the machine is as it was
      EXPECT_FALSE(std::filesystem::exists(Host("Program Files/Viewer")));
    }
  }
  EXPECT_EQ(before, 4u);  // the last check comes after the last file
}

}  // namespace
