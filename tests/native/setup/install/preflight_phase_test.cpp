// The checks before the install run changes anything: free space, the target folder and the
// lists of an earlier installation.

#include "setup/install/preflight_phase.h"

#include <gtest/gtest.h>

#include "platform/files/file_system.h"
#include "platform/files/whole_file.h"
#include "platform/sim/drives.h"
#include "tests/native/platform/sim_drives_fixture.h"
#include "tests/native/setup/install/fake_host.h"

namespace {

namespace fs = platform::fs;
namespace mb = platform::mb;
using setup::PhaseEnd;

// Starts each test on new simulated drives, where it makes the folders and records it needs. The
// space and folder checks talk to the user through the host and return how the run goes on, while
// the merge silently adds to the lists in the run. CheckTargetFolder also sets the target folder,
// which MergePreviousRecord needs to find the earlier record, so it has to come first.
class Preflight : public SimDrives {
 protected:
  void SetUp() override {
    SimDrives::SetUp();
    run_.setupSpeed = 5;
  }
  setup::InstallRun run_;
  run_test::FakeHost host_;
};

TEST_F(Preflight, TheSpaceQuestionComesWhenTheFreeSpaceIsNotGreater) {
  struct Case {
    const char* title;
    const char* folder;
    std::uint64_t free;
    std::uint64_t total;
    bool sizeKnown;
    int answer;
    PhaseEnd end;
    std::size_t boxes;
  };
  // 5 << 30 is 5,368,709,120, above the 32-bit limit of 4,294,967,295, so a size cut to 32 bits
  // would give wrong answers here.
  const std::uint64_t big = std::uint64_t{5} << 30;  // past 32 bits
  // The free space must be strictly greater than the need: big + 1 against big passes silently,
  // but big against big asks, and so does 0 against 0. The network row needs a single byte and is
  // asked about all the same, because its free space cannot be found out. An answer of 0 means
  // that no question is expected.
  const Case cases[] = {
      {"more free than needed", "C:\\APP\\", big + 1, big, true, 0, PhaseEnd::kDone, 0},
      {"exactly as much: asked, yes", "C:\\APP\\", big, big, true, mb::kIdYes, PhaseEnd::kDone, 1},
      {"a full drive and no files: asked", "C:\\APP\\", 0, 0, true, mb::kIdYes, PhaseEnd::kDone, 1},
      {"too little, no: the user cancels", "C:\\APP\\", 10, 31, true, mb::kIdNo,
       PhaseEnd::kDeclined, 2},
      {"a network path cannot be asked", "\\\\server\\share\\", big, 1, true, mb::kIdYes,
       PhaseEnd::kDone, 1},
      {"sizes unknown: no check", "C:\\APP\\", 0, 0, false, 0, PhaseEnd::kDone, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    platform::sim::SetFreeBytes('C', c.free);
    // A copy for each row keeps its sizes from reaching the next one.
    setup::InstallRun run = run_;
    run.totalBytes = c.total;
    run.sizeKnown = c.sizeKnown;
    run_test::FakeHost host;
    if (c.answer != 0) host.Answer(c.answer);
    EXPECT_EQ(setup::CheckDiskSpace(c.folder, run, host), c.end);
    ASSERT_EQ(host.boxes.size(), c.boxes);
    if (c.boxes > 0) {
      EXPECT_EQ(host.boxes[0].caption, "空き容量不足");
    }
    if (c.boxes > 1) {
      EXPECT_EQ(host.boxes[1].text, "セットアップを続行できませんでした．");
      EXPECT_EQ(host.boxes[1].caption, "セットアップ中止");
    }
    // The pause belongs to a check that was made and let the run go on. There is none when the
    // sizes are unknown or the user declines.
    EXPECT_EQ(host.pausedMs, c.sizeKnown && c.end == PhaseEnd::kDone ? 5 : 0);
  }
}

TEST_F(Preflight, TheTargetFolderExistsOrIsMadeWithTheUsersConsent) {
  ASSERT_EQ(fs::MakeFolder("C:\\OLD"), platform::error::kSuccess);
  EXPECT_EQ(setup::CheckTargetFolder("C:\\OLD\\", run_, host_), PhaseEnd::kDone);
  EXPECT_EQ(run_.folders.target, "C:\\OLD\\");
  EXPECT_TRUE(host_.boxes.empty());

  // Typed without its backslash, the last level is made too; the text stays as typed.
  host_.Answer(mb::kIdYes);
  // Both NEW and VIEWER are missing, yet one question covers all the levels to be made.
  EXPECT_EQ(setup::CheckTargetFolder("C:\\NEW\\VIEWER", run_, host_), PhaseEnd::kDone);
  EXPECT_TRUE(fs::FileSearch("C:\\NEW\\VIEWER").Found());
  EXPECT_EQ(run_.folders.target, "C:\\NEW\\VIEWER");
  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_EQ(host_.boxes[0].text,
            "C:\\NEW\\VIEWER\r\rこのフォルダは存在しません．作成してもよろしいですか？");
  EXPECT_EQ(host_.boxes[0].caption, "フォルダ作成");
}

TEST_F(Preflight, TheLevelsAboveTheTargetThatTheInstallMadeAreRemembered) {
  struct Case {
    const char* target;
    std::vector<std::string> made;  // outermost first; never the target, never one that was there
  };
  ASSERT_EQ(fs::MakeFolder("C:\\THERE"), platform::error::kSuccess);
  // In the first row two levels above App are missing, so both are remembered. In the second THERE
  // exists and just New is added. In the third App alone is missing, and since it is the target
  // itself the list stays empty.
  const Case cases[] = {
      {"C:\\Fault Test\\Deep\\App\\", {"C:\\Fault Test\\", "C:\\Fault Test\\Deep\\"}},
      {"C:\\THERE\\New\\App", {"C:\\THERE\\New\\"}},  // typed without its backslash
      {"C:\\THERE\\App\\", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    setup::InstallRun run;
    run_test::FakeHost host;
    EXPECT_EQ(setup::CheckTargetFolder(c.target, run, host), PhaseEnd::kDone);
    EXPECT_EQ(run.madeParents, c.made);
  }
  // A second install into the same folder made nothing above it; the first one's levels are
  // taken over from its record, so that one uninstall removes them.
  ASSERT_EQ(fs::WriteAll("C:\\Fault Test\\Deep\\App\\UNSETUP.INI",
                         "[SetupFolder]\r\nFolder=C:\\Fault Test\\Deep\\App\\\r\n"
                         "Parent1=C:\\Fault Test\\\r\nParent2=C:\\Fault Test\\Deep\\\r\n"),
            platform::error::kSuccess);
  setup::InstallRun again;
  EXPECT_EQ(setup::CheckTargetFolder("C:\\Fault Test\\Deep\\App\\", again, host_), PhaseEnd::kDone);
  EXPECT_TRUE(again.madeParents.empty());
  // The merge reads UNSETUP.INI in the target folder that the call above has just stored in the
  // run.
  setup::MergePreviousRecord(again);
  EXPECT_EQ(again.madeParents,
            (std::vector<std::string>{"C:\\Fault Test\\", "C:\\Fault Test\\Deep\\"}));
}

TEST_F(Preflight, AFolderThatCannotOrMustNotBeMadeEndsTheRunBeforeAnyChange) {
  struct Case {
    const char* folder;
    int answer;                // to the creation question, when it is asked
    const char* firstCaption;  // of the box that tells why
    PhaseEnd end;              // the user's "no" is a cancel, the rest are failures
  };
  // The first two rows get as far as the creation question. The others are turned down without
  // asking, for example because the path has no drive or no backslash after the colon.
  const Case cases[] = {
      {"C:\\NEW\\", mb::kIdNo, "フォルダ作成", PhaseEnd::kDeclined},
      {"E:\\NODRIVE\\", mb::kIdYes, "フォルダ作成", PhaseEnd::kAbortEnding},  // the fatal box
      {"", 0, "セットアップ中止", PhaseEnd::kAbortEnding},
      {"VIEWER\\", 0, "セットアップ中止", PhaseEnd::kAbortEnding},
      {"\\VIEWER\\", 0, "セットアップ中止", PhaseEnd::kAbortEnding},
      {"C:VIEWER\\", 0, "セットアップ中止", PhaseEnd::kAbortEnding},
      // the record could not hold it unaltered
      {"C:\\Café\\", 0, "セットアップ中止", PhaseEnd::kAbortEnding},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    run_test::FakeHost host;
    if (c.answer != 0) host.Answer(c.answer);
    EXPECT_EQ(setup::CheckTargetFolder(c.folder, run_, host), c.end);
    ASSERT_FALSE(host.boxes.empty());
    EXPECT_EQ(host.boxes[0].caption, c.firstCaption);
    // Whatever the reason, the last box tells the user that the setup is stopped.
    EXPECT_EQ(host.boxes.back().caption, "セットアップ中止");
    if (std::string(c.folder) == "E:\\NODRIVE\\") {
      // The missing drive gives three boxes: the question, the fatal error when making the folder
      // fails, and the stop.
      ASSERT_EQ(host.boxes.size(), 3u);
      EXPECT_EQ(host.boxes[1].caption, "致命的エラー");
    }
  }
  EXPECT_FALSE(fs::FileSearch("C:\\NEW").Found());
  EXPECT_FALSE(fs::FileSearch("C:\\Café").Found());
}

TEST_F(Preflight, AnEarlierRecordsListsAreTakenOverOnceRegardlessOfCase) {
  ASSERT_EQ(fs::MakeFolder("C:\\APP"), platform::error::kSuccess);
  // The numbers have gaps on purpose: File3 follows File1 and Key20 stands alone, so reading must
  // not stop at the first missing number. Folder2 repeats Folder1 in small letters and is dropped.
  // Key6 lies past the five entries of its list and is not read, although there are free slots.
  ASSERT_EQ(fs::WriteAll("C:\\APP\\UNSETUP.INI",
                         "[DeleteFolder]\r\nFolder1=C:\\APP\\\r\nFolder2=c:\\app\\\r\n"
                         "[DeleteFile]\r\nFile1=C:\\APP\\A.EXE,/C\r\nFile3=C:\\APP\\UNSETUP.INI\r\n"
                         "[DeleteShortCut]\r\nFile1=C:\\LINKS\\A.lnk\r\n"
                         "[DeleteRegistry]\r\nKey20=(Cuser)Software\\Viewer\r\n"
                         "[RestoreRelate]\r\nKey1=.vwr\r\nKey6=.ignored\r\n"),
            platform::error::kSuccess);
  run_.folders.target = "C:\\APP\\";
  (void)run_.deleteFolders.InsertUnique("C:\\APP\\SUB\\");
  setup::MergePreviousRecord(run_);
  // Entries of the present run keep their places and the earlier ones are added behind them,
  // without the gaps in their numbers.
  EXPECT_EQ(run_.deleteFolders.Slots()[0], "C:\\APP\\SUB\\");
  EXPECT_EQ(run_.deleteFolders.Slots()[1], "C:\\APP\\");
  EXPECT_EQ(run_.deleteFolders.Slots()[2], "");
  EXPECT_EQ(run_.deleteFiles.Slots()[0], "C:\\APP\\A.EXE,/C");
  EXPECT_EQ(run_.deleteFiles.Slots()[1], "C:\\APP\\UNSETUP.INI");
  EXPECT_EQ(run_.deleteShortcuts.Slots()[0], "C:\\LINKS\\A.lnk");
  EXPECT_EQ(run_.deleteRegistry.Slots()[0], "(Cuser)Software\\Viewer");
  EXPECT_EQ(run_.restoreRelates.Slots()[0], ".vwr");
  EXPECT_EQ(run_.restoreRelates.Slots()[1], "");

  setup::InstallRun fresh;
  // This folder has no earlier record, so the merge must leave the lists empty.
  fresh.folders.target = "C:\\NONE\\";
  setup::MergePreviousRecord(fresh);
  EXPECT_EQ(fresh.deleteFiles.Slots()[0], "");
}

}  // namespace
