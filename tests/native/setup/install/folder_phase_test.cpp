// The folder phase of the install run on the simulated drives.

#include "setup/install/folder_phase.h"

#include <gtest/gtest.h>

#include "platform/files/file_system.h"
#include "setup/util/fileutil.h"
#include "tests/native/platform/sim_drives_fixture.h"
#include "tests/native/setup/install/fake_host.h"

namespace {

namespace fs = platform::fs;
using setup::PhaseEnd;

class FolderPhase : public SimDrives {
 protected:
  void SetUp() override {
    SimDrives::SetUp();
    ASSERT_EQ(fs::MakeFolder("C:\\APP"), platform::error::kSuccess);
    run_.folders.target = "C:\\APP\\";
    // An odd speed makes the pauses countable: three plan entries give 3 * 7 = 21 ms, including
    // the entry that fails.
    run_.setupSpeed = 7;
  }
  setup::InstallRun run_;
  run_test::FakeHost host_;
};

TEST_F(FolderPhase, AChildBeforeItsParentFailsAndExistingFoldersCountAsMade) {
  // CHILD comes while SUB is still missing, so it fails with kPathNotFound and gets no slot; the
  // run goes on and makes SUB.
  const std::vector<std::string> plan = {"(App)", "(App)SUB\\CHILD", "(App)SUB"};
  EXPECT_EQ(setup::MakePlanFolders(plan, run_, host_), PhaseEnd::kDone);

  EXPECT_TRUE(fs::FileSearch("C:\\APP\\SUB").Found());
  EXPECT_FALSE(fs::FileSearch("C:\\APP\\SUB\\CHILD").Found());
  EXPECT_EQ(run_.failureCount, 1);
  EXPECT_EQ(run_.failureText, "<Folder> C:\\APP\\SUB\\CHILD\\\r\n" +
                                  setup::SystemErrorText(platform::error::kPathNotFound) + "\r\n");
  EXPECT_EQ(run_.deleteFolders.Slots()[0], "C:\\APP\\");
  EXPECT_EQ(run_.deleteFolders.Slots()[1], "C:\\APP\\SUB\\");
  EXPECT_EQ(run_.deleteFolders.Slots()[2], "");
  ASSERT_EQ(host_.statuses.size(), 3u);
  EXPECT_EQ(host_.statuses[1], "フォルダを作成しています．．．\rCreating -> C:\\APP\\SUB\\CHILD\\");
  EXPECT_EQ(host_.pausedMs, 3 * 7);
}

TEST_F(FolderPhase, AnAbortStopsBeforeTheNextFolder) {
  // The first check lets A be made and the second stops the run before B.
  host_.abortAtCheck = 2;
  EXPECT_EQ(setup::MakePlanFolders({"(App)A", "(App)B"}, run_, host_), PhaseEnd::kAbortRequested);
  EXPECT_TRUE(fs::FileSearch("C:\\APP\\A").Found());
  EXPECT_FALSE(fs::FileSearch("C:\\APP\\B").Found());
}

}  // namespace
