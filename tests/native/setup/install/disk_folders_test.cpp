// Disk sets laid out as DISK1\, DISK2\, … folders: the run takes a later disk's files from the
// sibling folder without a box, and a run nobody watches ends when a disk is nowhere.

#include "setup/install/disk_folders.h"

#include <gtest/gtest.h>

#include "platform/files/file_system.h"
#include "platform/files/whole_file.h"
#include "setup/install/file_phase.h"
#include "tests/native/platform/sim_drives_fixture.h"
#include "tests/native/setup/install/fake_host.h"

namespace {

namespace fs = platform::fs;
using setup::PhaseEnd;

TEST(DiskFolders, TheNumberOfADiskFolder) {
  const std::pair<const char*, int> cases[] = {
      {"C:\\SET\\DISK1\\", 1},
      {"C:\\SET\\DISK1", 1},
      {"D:\\disk12\\", 12},
      {"\\\\s\\x\\Disk3", 3},
      {"C:\\SET\\DISK\\", 0},
      {"C:\\SET\\DISK01\\", 0},
      {"C:\\DISKS\\", 0},
      {"C:\\SET\\DISK1A\\", 0},
      {"C:\\DISK2\\SUB\\", 0},
      {"DISK4", 4},
      {"C:\\", 0},
      {"", 0},
  };
  for (const auto& [folder, number] : cases) {
    SCOPED_TRACE(folder);
    EXPECT_EQ(setup::DiskNumberOfFolder(folder).value_or(0), number);
  }
  EXPECT_EQ(setup::SiblingDiskFolder("C:\\SET\\Disk1\\", 2), "C:\\SET\\Disk2\\");
  EXPECT_EQ(setup::SiblingDiskFolder("C:\\SET\\DISK9", 10), "C:\\SET\\DISK10\\");
}

class SiblingDisks : public SimDrives {
 protected:
  void SetUp() override {
    SimDrives::SetUp();
    for (const char* folder :
         {"C:\\SET", "C:\\SET\\DISK1", "C:\\SET\\DISK2", "C:\\SET\\DISK3", "C:\\TEMP", "C:\\APP"}) {
      ASSERT_EQ(fs::MakeFolder(folder), platform::error::kSuccess);
    }
    run_.folders.target = "C:\\APP\\";
    run_.folders.temp = "C:\\TEMP\\";
    run_.sourceFolder = "C:\\SET\\DISK1\\";
    run_.setupSpeed = 1;
    run_.log = &host_.log;
    ASSERT_TRUE(host_.log.Start("C:\\RUN.LOG").Ok());
  }
  static void Put(const std::string& path, const std::string& bytes) {
    ASSERT_EQ(fs::WriteAll(path, bytes), platform::error::kSuccess);
  }
  static std::string Get(const std::string& path) {
    std::string bytes;
    return fs::ReadAll(path, bytes).Ok() ? bytes : "(none)";
  }
  static setup::FileEntry Entry(std::string_view value) {
    return setup::ParseFileEntry(value, "C:\\SET\\DISK1\\");
  }

  setup::InstallRun run_;
  run_test::FakeHost host_;
};

// Disk 2's first file on DISK2\, the next file of disk 2 from there too, disk 3's from DISK3\:
// no box at all, and every file arrives.
TEST_F(SiblingDisks, LaterDisksComeFromTheSiblingFoldersWithoutABox) {
  Put("C:\\SET\\DISK1\\A.TXT", "a");
  Put("C:\\SET\\DISK2\\B.TXT", "b");
  Put("C:\\SET\\DISK2\\C.TXT", "c");
  Put("C:\\SET\\DISK3\\D.TXT", "d");
  const std::vector<setup::FileEntry> plan = {Entry("(App)\\A.TXT"), Entry("(Dch)(App)\\B.TXT"),
                                              Entry("(App)\\C.TXT"), Entry("(Dch)(App)\\D.TXT")};
  EXPECT_EQ(setup::CopyPlanFiles(plan, run_, host_), PhaseEnd::kDone);
  EXPECT_TRUE(host_.boxes.empty());
  for (const char* name : {"A", "B", "C", "D"}) {
    EXPECT_EQ(Get(std::string("C:\\APP\\") + name + ".TXT"), std::string(1, name[0] + 32));
  }
  EXPECT_EQ(run_.diskNumber, 3);
  EXPECT_EQ(run_.failureCount, 0) << run_.failureText;
}

// A disk that skips a folder (disk 2's file on DISK3\) is found further on; the number follows.
TEST_F(SiblingDisks, AFileIsLookedForOnEveryLaterDisk) {
  Put("C:\\SET\\DISK3\\B.TXT", "b");
  EXPECT_EQ(setup::CopyPlanFiles({Entry("(Dch)(App)\\B.TXT")}, run_, host_), PhaseEnd::kDone);
  EXPECT_EQ(Get("C:\\APP\\B.TXT"), "b");
  EXPECT_EQ(run_.diskNumber, 3);
}

// Found nowhere: a person is asked as before; nobody watching, the run ends as a failure with a
// log line naming the file and every folder looked in.
TEST_F(SiblingDisks, AFileFoundNowhereAsksAPersonAndEndsAnUnattendedRun) {
  const std::vector<setup::FileEntry> plan = {Entry("(Dch)(App)\\GONE.TXT")};
  host_.Answer(platform::mb::kIdCancel);
  EXPECT_EQ(setup::CopyPlanFiles(plan, run_, host_), PhaseEnd::kDeclined);
  ASSERT_FALSE(host_.boxes.empty());
  EXPECT_EQ(host_.boxes[0].text, "2枚目のディスクに交換してください．");

  run_test::FakeHost unattended;
  unattended.byPolicy = true;
  setup::InstallRun run = run_;
  run.diskNumber = 1;
  run.log = &unattended.log;
  ASSERT_TRUE(unattended.log.Start("C:\\UNATTENDED.LOG").Ok());
  EXPECT_EQ(setup::CopyPlanFiles(plan, run, unattended), PhaseEnd::kAbortEnding);
  EXPECT_TRUE(unattended.boxes.empty());
  const std::string log = Get("C:\\UNATTENDED.LOG");
  EXPECT_NE(log.find("failure: disk 2 not found: GONE.TXT is not in C:\\SET\\DISK1\\, "
                     "C:\\SET\\DISK2\\, C:\\SET\\DISK3\\"),
            std::string::npos)
      << log;
}

// A set copied into one folder that is no DISKn folder: unattended, the file found where the run
// stands is taken; a person is still asked to change the disk, as before.
TEST_F(SiblingDisks, OneFolderOfEveryDiskServesAnUnattendedRun) {
  ASSERT_EQ(fs::MakeFolder("C:\\ALL"), platform::error::kSuccess);
  Put("C:\\ALL\\B.TXT", "b");
  run_.sourceFolder = "C:\\ALL\\";
  host_.byPolicy = true;
  EXPECT_EQ(
      setup::CopyPlanFiles({setup::ParseFileEntry("(Dch)(App)\\B.TXT", "C:\\ALL\\")}, run_, host_),
      PhaseEnd::kDone);
  EXPECT_EQ(Get("C:\\APP\\B.TXT"), "b");
}

// An abort confirmed during the pause after a file ends the run there: the next entry's disk is
// not asked for, nothing more is copied.
TEST_F(SiblingDisks, AnAbortDuringThePauseAsksForNoDisk) {
  ASSERT_EQ(fs::RemoveFolder("C:\\SET\\DISK3"), platform::error::kSuccess);
  ASSERT_EQ(fs::RemoveFolder("C:\\SET\\DISK2"), platform::error::kSuccess);
  Put("C:\\SET\\DISK1\\A.TXT", "a");
  host_.abortAtPause = 1;
  EXPECT_EQ(setup::CopyPlanFiles({Entry("(App)\\A.TXT"), Entry("(Dch)(App)\\B.TXT")}, run_, host_),
            PhaseEnd::kAbortRequested);
  EXPECT_TRUE(host_.boxes.empty());
  EXPECT_EQ(Get("C:\\APP\\A.TXT"), "a");
  EXPECT_EQ(run_.diskNumber, 1);
}

}  // namespace
