// The file phase of the install run on the simulated drives: disks, expansion, the overwrite
// rule, registration, progress and the uninstall list.

#include "setup/install/file_phase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "platform/files/digest.h"
#include "platform/files/file_system.h"
#include "platform/files/whole_file.h"
#include "platform/sim/component.h"
#include "platform/sim/file_faults.h"
#include "setup/util/fileutil.h"
#include "tests/native/fixture_bytes.h"
#include "tests/native/platform/sim_drives_fixture.h"
#include "tests/native/setup/install/fake_host.h"

namespace {

namespace fs = platform::fs;
namespace mb = platform::mb;
using setup::FileEntry;
using setup::PhaseEnd;

// Reads from szdd/, where a packed file lies beside its plain original, text.txt_ beside text.txt,
// so that a test can compare what was installed with the original bytes.
std::string Fixture(const std::string& name) { return FixtureBytes("szdd/" + name); }

class FilePhase : public SimDrives {
 protected:
  // The base class goes first because the folders are made on the drives it sets up. A failed
  // ASSERT here keeps the test body from running.
  void SetUp() override {
    SimDrives::SetUp();
    for (const char* folder : {"C:\\DISK", "C:\\TEMP", "C:\\APP"}) {
      ASSERT_EQ(fs::MakeFolder(folder), platform::error::kSuccess);
    }
    run_.folders.target = "C:\\APP\\";
    run_.folders.temp = "C:\\TEMP\\";
    run_.sourceFolder = "C:\\DISK\\";
    run_.setupSpeed = 1;
    // The component table lives in the simulation, not in this fixture, so it is emptied before
    // and after each test; otherwise one test's components could be loaded by the next.
    platform::sim::ClearComponents();
  }
  void TearDown() override {
    platform::sim::ClearComponents();
    SimDrives::TearDown();
  }

  // ASSERT needs a function that returns void, and it leaves only Put: after a failed write the
  // calling test is marked failed but runs on.
  static void Put(const std::string& path, const std::string& bytes) {
    ASSERT_EQ(fs::WriteAll(path, bytes), platform::error::kSuccess);
  }
  // A file that cannot be read gives "(none)", which keeps a missing file apart from an empty one.
  // No test may use that text as a file's content.
  static std::string Get(const std::string& path) {
    std::string bytes;
    return fs::ReadAll(path, bytes).Ok() ? bytes : "(none)";
  }
  // A script entry, taken apart as the plan does it.
  static FileEntry Entry(std::string_view value) {
    // The folder must stay equal to run_.sourceFolder, or the entries would name sources outside
    // the disk the run reads.
    return setup::ParseFileEntry(value, "C:\\DISK\\");
  }
  // Goes past the simulated drive to the host's file behind it, hence a path below C: with forward
  // slashes ("APP/NEW.TXT"). Negative hours lie in the past.
  void SetAge(const std::string& belowC, int hoursFromNow) {
    std::filesystem::last_write_time(Host(belowC), std::filesystem::file_time_type::clock::now() +
                                                       std::chrono::hours(hoursFromNow));
  }

  setup::InstallRun run_;
  run_test::FakeHost host_;
};

TEST_F(FilePhase, FilesAreCopiedRecordedAndCountedByNumberWhenSizesAreUnknown) {
  // Each file holds its own name, so the content found under a new name tells which source it came
  // from.
  for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) Put(std::string("C:\\DISK\\") + name, name);
  const std::vector<FileEntry> plan = {Entry("(App)\\A.TXT"), Entry("(App)\\B.TXT|BEE.TXT,/C"),
                                       Entry("(App)\\C.TXT|SUB.TXT")};
  // Without sizes the percentage comes from the number of files, rounded down: 1 of 3 gives 33, 2
  // of 3 gives 66, 3 of 3 gives 100.
  run_.sizeKnown = false;
  EXPECT_EQ(setup::CopyPlanFiles(plan, run_, host_), PhaseEnd::kDone);

  EXPECT_EQ(Get("C:\\APP\\BEE.TXT"), "B.TXT");
  EXPECT_EQ(Get("C:\\APP\\SUB.TXT"), "C.TXT");
  EXPECT_EQ(host_.labels, (std::vector<std::string>{"33%(1/3)", "66%(2/3)", "100%(3/3)"}));
  // The progress frame is shown once and hidden once for the whole plan, not for each file.
  EXPECT_EQ(host_.frames, (std::vector<bool>{true, false}));
  EXPECT_EQ(run_.failureCount, 0);
  // Slots follow the order of the plan. The slot holds the destination name, not the source's,
  // with the entry's options kept behind the comma.
  EXPECT_EQ(run_.deleteFiles.Slots()[1], "C:\\APP\\BEE.TXT,/C");
  // rfind with position 0 tests for a prefix; what follows the arrow is left open.
  EXPECT_EQ(host_.statuses[0].rfind("ファイルをコピーしています．．．\rCopying -> ", 0), 0u);
}

TEST_F(FilePhase, SizesAreMeasuredOnceAndProgressFollowsTheBytes) {
  Put("C:\\DISK\\E.TXT", "");
  Put("C:\\DISK\\T.TXT", std::string(10, 't'));
  Put("C:\\DISK\\W.TXT", std::string(20, 'w'));
  const std::vector<FileEntry> plan = {Entry("(App)\\E.TXT"), Entry("(App)\\T.TXT"),
                                       Entry("(App)\\W.TXT")};
  setup::MeasureSources(plan, run_);
  ASSERT_TRUE(run_.sizeKnown);
  // 1 + 10 + 20 = 31.
  EXPECT_EQ(run_.totalBytes, 31u);  // an empty file counts as one byte
  EXPECT_EQ(setup::CopyPlanFiles(plan, run_, host_), PhaseEnd::kDone);
  // The running sums 1, 11 and 31 out of 31 bytes give 3.2, 35.5 and 100, cut to whole numbers.
  EXPECT_EQ(host_.percents, (std::vector<int>{3, 35, 100}));
  EXPECT_EQ(host_.labels.back(), "100%(3/3)");

  // A missing source makes sizes unknown, and nothing after it is measured.
  setup::InstallRun other;
  // T.TXT adds its 10 bytes, NONE.TXT stops the measuring, and the 20 bytes of W.TXT are not added
  // although that file exists.
  setup::MeasureSources({Entry("(App)\\T.TXT"), Entry("(App)\\NONE.TXT"), Entry("(App)\\W.TXT")},
                        other);
  EXPECT_FALSE(other.sizeKnown);
  EXPECT_EQ(other.totalBytes, 10u);
}

TEST_F(FilePhase, ACompressedSourceIsExpandedUnderTheNameItRecords) {
  std::string compressed = Fixture("text.txt_");
  // The entry names no destination, so the name is built from the source's: the final underscore
  // of viewer.ex_ gives way to this character. The byte is changed because the fixture was packed
  // from a .txt file.
  compressed[9] = 'e';  // the recorded last character of "viewer.ex_"
  Put("C:\\DISK\\viewer.ex_", compressed);
  EXPECT_EQ(setup::CopyPlanFiles({Entry("(App)\\viewer.ex_")}, run_, host_), PhaseEnd::kDone);
  EXPECT_EQ(Get("C:\\APP\\VIEWER.EXE"), Fixture("text.txt"));
  // The expansion must leave nothing behind under either of these working names, neither in the
  // target nor in the temporary folder.
  EXPECT_FALSE(fs::FileExists("C:\\APP\\AUTO.EXT"));
  EXPECT_FALSE(fs::FileExists("C:\\TEMP\\EXPAND.BST"));
  EXPECT_EQ(run_.deleteFiles.Slots()[0], "C:\\APP\\VIEWER.EXE");
}

TEST_F(FilePhase, ACompressedSourceCountsWithItsExpandedLength) {
  const std::string compressed = Fixture("random.bin_");
  // Were both lengths equal, the test could not tell which of them was counted.
  ASSERT_NE(compressed.size(), Fixture("random.bin").size());
  Put("C:\\DISK\\random.bi_", compressed);
  Put("C:\\DISK\\PLAIN.BIN", "12345");
  const std::vector<FileEntry> plan = {Entry("(App)\\random.bi_|RANDOM.BIN"),
                                       Entry("(App)\\PLAIN.BIN")};
  setup::MeasureSources(plan, run_);
  // The 5 is the length of PLAIN.BIN, which is not packed and counts with its size on the disk.
  const std::uint64_t expanded = Fixture("random.bin").size() + 5;
  EXPECT_EQ(run_.totalBytes, expanded);
  EXPECT_EQ(setup::CopyPlanFiles(plan, run_, host_), PhaseEnd::kDone);
  // Copying must count by the same expanded lengths as the measuring did, or the last label would
  // miss 100%.
  EXPECT_EQ(run_.copiedBytes, expanded);
  EXPECT_EQ(host_.labels.back(), "100%(2/2)");
}

TEST_F(FilePhase, ADamagedCompressedFileIsReportedAsSuchAndNotInstalled) {
  // Only the first 1000 bytes are kept, so the packed data breaks off before the whole text has
  // been produced.
  Put("C:\\DISK\\cut.tx_", Fixture("text.txt_").substr(0, 1000));
  // The phase still ends as done: a file that fails is noted in the run's failure text and does
  // not stop the plan.
  EXPECT_EQ(setup::CopyPlanFiles({Entry("(App)\\cut.tx_|CUT.TXT")}, run_, host_), PhaseEnd::kDone);
  EXPECT_FALSE(fs::FileExists("C:\\APP\\CUT.TXT"));
  EXPECT_FALSE(fs::FileExists("C:\\TEMP\\EXPAND.BST"));
  // A failure takes two lines, the destination behind "<File>" and then the reason, each closed by
  // CR LF.
  EXPECT_EQ(run_.failureText, "<File> C:\\APP\\CUT.TXT\r\n" +
                                  setup::SystemErrorText(platform::error::kInvalidData) + "\r\n");
  // A file that was not installed gets no slot, so the uninstall will not try to delete it.
  EXPECT_EQ(run_.deleteFiles.Slots()[0], "");
}

// With overwrite off the user is asked and the ages do not matter; with it on nobody is asked and
// only an older file is replaced.
TEST_F(FilePhase, TheOverwriteRule) {
  struct Case {
    const char* title;
    bool overwrite;
    int answer;       // to the overwrite question, when it is asked
    int existingAge;  // hours from now of the installed file
    bool copied;
    bool recorded;
  };
  const Case cases[] = {
      {"asked, yes: replaced even when read-only", false, mb::kIdYes, -1, true, true},
      {"asked, no: the user's own file, not recorded", false, mb::kIdNo, -1, false, false},
      {"only older: an older file is replaced", true, 0, -48, true, true},
      {"only older: a newer file stays and is recorded", true, 0, 48, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Put("C:\\DISK\\NEW.TXT", "new");
    // The source is 24 hours old, so an installed file at -48 is older and one at 48 is newer. In
    // the asked cases the installed file, at -1, is newer than the source, and a yes replaces it
    // all the same.
    SetAge("DISK/NEW.TXT", -24);
    Put("C:\\APP\\NEW.TXT", "old");
    SetAge("APP/NEW.TXT", c.existingAge);
    // Set last, since the steps above still have to write the file and its time. The rows that
    // expect a copy thus also show that the attribute does not stop it.
    ASSERT_EQ(fs::WriteAttributes("C:\\APP\\NEW.TXT", fs::attr::kReadOnly),
              platform::error::kSuccess);
    setup::InstallRun run = run_;
    run.overwrite = c.overwrite;
    run_test::FakeHost host;
    // An answer is queued only where a question is due; the box count below shows that none came
    // up in the other cases.
    if (!c.overwrite) host.Answer(c.answer);
    EXPECT_EQ(setup::CopyPlanFiles({Entry("(App)\\NEW.TXT")}, run, host), PhaseEnd::kDone);
    EXPECT_EQ(Get("C:\\APP\\NEW.TXT"), c.copied ? "new" : "old");
    // Copied and recorded are separate results: a newer file that stays is still listed for the
    // uninstall, while one the user refused to replace is not.
    EXPECT_EQ(run.deleteFiles.Slots()[0], c.recorded ? "C:\\APP\\NEW.TXT" : "");
    EXPECT_EQ(run.failureCount, 0);
    ASSERT_EQ(host.boxes.size(), c.overwrite ? 0u : 1u);
    if (!c.overwrite) {
      EXPECT_EQ(host.boxes[0].text,
                "C:\\APP\\NEW.TXT\r\rこのファイルは既に存在します．\r上書きしてもよろしいですか？");
      EXPECT_EQ(host.boxes[0].caption, "上書き確認");
      EXPECT_EQ(host.boxes[0].flags, mb::kYesNo | mb::kIconQuestion);
    }
    (void)setup::DeleteFileForced("C:\\APP\\NEW.TXT");
  }
}

// Names in the folder that the copy's temporary names take.
std::vector<std::string> TemporaryNamesIn(const std::string& folder) {
  std::vector<std::string> names;
  // The pattern covers the numbered names the copy uses, such as ~KD0000.TMP. An empty result
  // means that no half-made or waiting file was left.
  for (fs::FileSearch search(folder + "\\~KD*.TMP"); search.Found(); search.Next()) {
    names.push_back(search.Current().name);
  }
  return names;
}

TEST_F(FilePhase, ADiskThatFillsUpLeavesNoPartOfAFileAndTheEarlierOneAsItWas) {
  const std::string big(3000, 'n');
  Put("C:\\DISK\\BIG.DAT", big);
  Put("C:\\DISK\\NEXT.DAT", std::string(500, 'x'));
  Put("C:\\APP\\BIG.DAT", "old");
  // The installed file must be older than the source. Otherwise the overwrite rule would keep it,
  // and "old" would be found without any copy having been tried.
  SetAge("APP/BIG.DAT", -48);
  run_.overwrite = true;
  // The limit comes after the files are laid out, because those writes go to drive C as well.
  // BIG.DAT needs 3000 bytes and gets 1800.
  platform::sim::SetWritableBytes('C', 1800);  // the first copy stops half-way, the next at 0
  EXPECT_EQ(setup::CopyPlanFiles({Entry("(App)\\BIG.DAT"), Entry("(App)\\NEXT.DAT")}, run_, host_),
            PhaseEnd::kDone);
  EXPECT_EQ(Get("C:\\APP\\BIG.DAT"), "old");
  EXPECT_FALSE(fs::FileExists("C:\\APP\\NEXT.DAT"));  // not even empty
  EXPECT_TRUE(TemporaryNamesIn("C:\\APP").empty());
  // One failure for each file: the phase goes on to NEXT.DAT after BIG.DAT has failed.
  EXPECT_EQ(run_.failureCount, 2) << run_.failureText;
  EXPECT_NE(run_.failureText.find("<File> C:\\APP\\BIG.DAT\r\n" +
                                  setup::SystemErrorText(platform::error::kDiskFull)),
            std::string::npos);
  EXPECT_EQ(run_.deleteFiles.Slots()[0], "");

  // With room again the same run puts the whole file in place.
  platform::sim::SetWritableBytes('C', std::nullopt);
  // The copy takes over the two failures already counted, so only the files are checked after this
  // run, not its counters.
  setup::InstallRun again = run_;
  EXPECT_EQ(setup::CopyPlanFiles({Entry("(App)\\BIG.DAT")}, again, host_), PhaseEnd::kDone);
  EXPECT_EQ(Get("C:\\APP\\BIG.DAT"), big);
  EXPECT_TRUE(TemporaryNamesIn("C:\\APP").empty());
}

// In each case an older installed file is held open while the run wants to replace it. The cases
// differ in who answers, whether the file is released, and whether the system accepts a
// replacement at restart.
TEST_F(FilePhase, AFileInUseIsRetriedLeftForTheRestartOrEndsTheRun) {
  struct Case {
    const char* title;
    int button;          // of the in-use box; 0: the unattended policy answers
    bool letGoFirst;     // the user closes the program that holds the file, then answers
    bool refuseRestart;  // the system will not keep the replacement for its restart
    PhaseEnd end;
    const char* content;  // of the destination afterwards
    bool waitsForRestart;
    int failures;
  };
  const Case cases[] = {
      {"retry once it is let go", mb::kIdRetry, true, false, PhaseEnd::kDone, "new", false, 0},
      {"ignore: replaced at the next restart", mb::kIdIgnore, false, false, PhaseEnd::kDone, "old",
       true, 0},
      {"unattended: the same as ignore", 0, false, false, PhaseEnd::kDone, "old", true, 0},
      {"ignore, the restart refused: a failure", mb::kIdIgnore, false, true, PhaseEnd::kDone, "old",
       false, 1},
      {"abort", mb::kIdAbort, false, false, PhaseEnd::kAbortRequested, "old", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // Holds and refusals belong to the simulation and outlast a round, so each case clears them
    // before it writes its files.
    platform::sim::ClearFileFaults();
    Put("C:\\DISK\\IN.TXT", "new");
    Put("C:\\APP\\IN.TXT", "old");
    SetAge("APP/IN.TXT", -48);
    // Held only after its content and age are set, so that the hold meets the run's copy and not
    // the preparation.
    platform::sim::HoldOpen("C:\\APP\\IN.TXT");
    platform::sim::RefuseRestartOperations(c.refuseRestart);
    setup::InstallRun run = run_;
    run.overwrite = true;
    run_test::FakeHost host;
    host.byPolicy = c.button == 0;
    if (c.button != 0) {
      // This runs inside CopyPlanFiles, just before the button is returned. In the retry case the
      // file is therefore free by the time the run tries again.
      host.Answer(c.button, [&] {
        if (c.letGoFirst) platform::sim::LetGo("C:\\APP\\IN.TXT");
      });
    }
    EXPECT_EQ(setup::CopyPlanFiles({Entry("(App)\\IN.TXT")}, run, host), c.end);
    // Ignore, abort and the policy leave the file held; it is released here before its content is
    // read back.
    platform::sim::LetGo("C:\\APP\\IN.TXT");
    EXPECT_EQ(Get("C:\\APP\\IN.TXT"), c.content);
    // Waiting for the restart is not a failure. It becomes one only when the system refuses to
    // keep the replacement, since the new file would then never arrive.
    EXPECT_EQ(run.failureCount, c.failures) << run.failureText;
    EXPECT_EQ(run.restartNeeded, c.waitsForRestart);
    if (c.button != 0) {
      ASSERT_EQ(host.boxes.size(), 1u);
      EXPECT_EQ(host.boxes[0].caption, "ファイル使用中");
      EXPECT_EQ(host.boxes[0].flags, mb::kAbortRetryIgnore | mb::kIconWarning);
      // Only the path and the blank line after it are fixed here; the wording of the question is
      // left open.
      EXPECT_EQ(host.boxes[0].text.rfind("C:\\APP\\IN.TXT\r\r", 0), 0u);
    } else {
      EXPECT_TRUE(host.boxes.empty());
    }
    const auto& kept = platform::sim::RestartOperations();
    if (c.waitsForRestart) {
      // The new file waits beside the old one, and is recorded as the installed file.
      ASSERT_EQ(kept.size(), 1u);
      // The new file waits in the destination's own folder under a temporary name, and the restart
      // moves it over the old one.
      EXPECT_EQ(kept[0].source, "C:\\APP\\~KD0000.TMP");
      EXPECT_EQ(kept[0].target, "C:\\APP\\IN.TXT");
      EXPECT_EQ(Get("C:\\APP\\~KD0000.TMP"), "new");
      EXPECT_EQ(run.deleteFiles.Slots()[0], "C:\\APP\\IN.TXT");
      platform::sim::Restart();
      EXPECT_EQ(Get("C:\\APP\\IN.TXT"), "new");
    } else {
      EXPECT_TRUE(kept.empty());
    }
    // Holds in every case: the restart has used up the waiting file, and a refusal or an abort
    // must have removed it.
    EXPECT_TRUE(TemporaryNamesIn("C:\\APP").empty());
    // Lifts the refusal and any hold before the forced delete, which has to clear the destination
    // for the next case.
    platform::sim::ClearFileFaults();
    (void)setup::DeleteFileForced("C:\\APP\\IN.TXT");
  }
}

// If the second file took the waiting name of the first, A.DLL's new content would be lost before
// the restart.
TEST_F(FilePhase, TwoFilesInUseInOneFolderWaitUnderNamesOfTheirOwn) {
  for (const char* name : {"A.DLL", "B.DLL"}) {
    // The contents differ by name, so two replacements that were swapped or overwritten would
    // show.
    Put(std::string("C:\\DISK\\") + name, std::string("new ") + name);
    Put(std::string("C:\\APP\\") + name, "old");
    SetAge(std::string("APP/") + name, -48);
    platform::sim::HoldOpen(std::string("C:\\APP\\") + name);
  }
  run_.overwrite = true;
  host_.byPolicy = true;
  EXPECT_EQ(setup::CopyPlanFiles({Entry("(App)\\A.DLL"), Entry("(App)\\B.DLL")}, run_, host_),
            PhaseEnd::kDone);
  EXPECT_EQ(run_.replacedAtRestart, 2);
  // Neither file has been let go at this point: the restart itself must put the new ones in place.
  platform::sim::Restart();
  EXPECT_EQ(Get("C:\\APP\\A.DLL"), "new A.DLL");
  EXPECT_EQ(Get("C:\\APP\\B.DLL"), "new B.DLL");
  EXPECT_TRUE(TemporaryNamesIn("C:\\APP").empty());
}

std::string Sha256(const std::string& bytes) {
  std::string hex;
  // EXPECT, because ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(platform::fs::Sha256Hex(bytes, hex).Ok());
  return hex;
}

// The disk's SHA256.SUM gives the sum each source should have. A source that does not match is not
// copied; the user may retry or cancel, and an unattended run ends.
TEST_F(FilePhase, ASourceItsDisksListShowsDamagedIsNeverInstalled) {
  struct Case {
    const char* title;
    int button;          // of the damaged-file box; 0: the unattended policy answers
    bool goodDiskFirst;  // the user puts in a good disk before answering
    PhaseEnd end;
    bool installed;
  };
  const Case cases[] = {
      {"retry with a good disk", mb::kIdRetry, true, PhaseEnd::kDone, true},
      {"cancel", mb::kIdCancel, false, PhaseEnd::kDeclined, false},
      {"unattended: the run ends, a failure", 0, false, PhaseEnd::kAbortEnding, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Put("C:\\DISK\\GOOD.TXT", "good");
    Put("C:\\DISK\\NEW.TXT", "damaged");
    // Each line holds the sum, two blanks and the file name. The sum listed for new.txt is that of
    // "new", while the disk holds "damaged", so the check fails until the answer below writes the
    // right bytes.
    Put("C:\\DISK\\SHA256.SUM",
        Sha256("good") + "  GOOD.TXT\n" + Sha256("new") + "  new.txt\n");  // any case
    setup::InstallRun run = run_;
    run_test::FakeHost host;
    ASSERT_TRUE(host.log.Start("C:\\TEMP\\RUN.LOG").Ok());
    // The run only points to the host's log, so the host has to live as long as the run uses it.
    run.log = &host.log;
    host.byPolicy = c.button == 0;
    if (c.button != 0) {
      host.Answer(c.button, [&] {
        if (c.goodDiskFirst) Put("C:\\DISK\\NEW.TXT", "new");
      });
    }
    EXPECT_EQ(setup::CopyPlanFiles({Entry("(App)\\GOOD.TXT"), Entry("(App)\\NEW.TXT")}, run, host),
              c.end);
    // GOOD.TXT stands first in the plan and matches its sum, so it is installed in all cases, and
    // stays even when the next file ends the run.
    EXPECT_EQ(Get("C:\\APP\\GOOD.TXT"), "good");
    EXPECT_EQ(Get("C:\\APP\\NEW.TXT"), c.installed ? "new" : "(none)");
    EXPECT_TRUE(TemporaryNamesIn("C:\\APP").empty());
    if (c.button != 0) {
      // Only the first box is checked; whether others follow it is left open.
      ASSERT_GE(host.boxes.size(), 1u);
      EXPECT_EQ(host.boxes[0].caption, "ファイル破損");
      EXPECT_EQ(host.boxes[0].flags, mb::kRetryCancel | mb::kIconError);
      EXPECT_EQ(host.boxes[0].text.rfind("C:\\DISK\\NEW.TXT\r\r", 0), 0u);
    } else {
      EXPECT_TRUE(host.boxes.empty());
    }
    if (!c.installed) {
      EXPECT_NE(Get("C:\\TEMP\\RUN.LOG").find("failure: damaged source: C:\\DISK\\NEW.TXT"),
                std::string::npos);
    }
    (void)setup::DeleteFileForced("C:\\APP\\GOOD.TXT");
    (void)setup::DeleteFileForced("C:\\APP\\NEW.TXT");
  }
  // A disk without a list installs as it always did.
  ASSERT_TRUE(setup::DeleteFileForced("C:\\DISK\\SHA256.SUM").Ok());
  // Both installed files were deleted at the end of the last round, so this copy meets no existing
  // file and raises no overwrite question.
  Put("C:\\DISK\\NEW.TXT", "anything");
  EXPECT_EQ(setup::CopyPlanFiles({Entry("(App)\\NEW.TXT")}, run_, host_), PhaseEnd::kDone);
  EXPECT_EQ(Get("C:\\APP\\NEW.TXT"), "anything");
}

// A newer file left in the Windows or system folder is the system's own: it gets no slot, so the
// uninstall never deletes a system file the install did not write. One the install replaced does.
TEST_F(FilePhase, ANewerSystemFileLeftInPlaceIsNotRecorded) {
  // The parent folder has to exist before SYSTEM can be made in it.
  ASSERT_EQ(fs::MakeFolder("C:\\WINDOWS"), platform::error::kSuccess);
  ASSERT_EQ(fs::MakeFolder("C:\\WINDOWS\\SYSTEM"), platform::error::kSuccess);
  // These two folders carry no closing backslash, unlike the target; the destinations expected
  // below still have exactly one between folder and name.
  run_.folders.windows = "C:\\WINDOWS";
  run_.folders.system = "C:\\WINDOWS\\SYSTEM";
  run_.overwrite = true;
  const struct {
    const char* entry;
    const char* installed;
    int existingAge;
    bool recorded;
  } cases[] = {
      {"(Sys)\\SHARED.DLL", "C:\\WINDOWS\\SYSTEM\\SHARED.DLL", 48, false},
      {"(Win)\\SHARED.INI", "C:\\WINDOWS\\SHARED.INI", 48, false},
      {"(Sys)\\SHARED.DLL", "C:\\WINDOWS\\SYSTEM\\SHARED.DLL", -48, true},
      {"(App)\\SHARED.DLL", "C:\\APP\\SHARED.DLL", 48, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + " " + std::to_string(c.existingAge));
    // Skips the tag and its backslash: "(Sys)\SHARED.DLL" becomes "SHARED.DLL". This holds only
    // while every tag in the table has five characters.
    const std::string name = c.entry + 6;
    Put("C:\\DISK\\" + name, "new");
    SetAge("DISK/" + name, -24);
    Put(c.installed, "old");
    // Turns the installed path into the form SetAge takes: "C:\WINDOWS\SYSTEM\SHARED.DLL" loses
    // its first three characters and becomes "WINDOWS/SYSTEM/SHARED.DLL".
    std::string below = std::string(c.installed).substr(3);
    std::replace(below.begin(), below.end(), '\\', '/');
    SetAge(below, c.existingAge);
    setup::InstallRun run = run_;
    EXPECT_EQ(setup::CopyPlanFiles({Entry(c.entry)}, run, host_), PhaseEnd::kDone);
    // The first and last rows have the same ages and differ only in the folder: a newer file kept
    // in the program's own folder is still recorded.
    EXPECT_EQ(run.deleteFiles.Slots()[0], c.recorded ? c.installed : "");
    (void)setup::DeleteFileForced(c.installed);
  }
}

TEST_F(FilePhase, AFileTheFullListCannotKeepIsReported) {
  // The paths must all differ, since equal destinations share one slot and would not fill the
  // list.
  for (int n = 0; n < 101; ++n) (void)run_.deleteFiles.PutFile("C:\\OLD\\" + std::to_string(n), "");
  Put("C:\\DISK\\A.TXT", "a");
  EXPECT_EQ(setup::CopyPlanFiles({Entry("(App)\\A.TXT")}, run_, host_), PhaseEnd::kDone);
  // Has the form of a copy failure, with the fixed not-recorded text where the system's error text
  // would stand.
  EXPECT_EQ(run_.failureText,
            "<File> C:\\APP\\A.TXT\r\n" + std::string(setup::kNotRecorded) + "\r\n");
}

TEST_F(FilePhase, ARefusedDiskChangeEndsTheRunAfterTheFilesBeforeIt) {
  Put("C:\\DISK\\ONE.TXT", "1");
  // "(Dch)" asks for the next disk before its entry is copied. The run starts on disk 1, so the
  // box names disk 2.
  const std::vector<FileEntry> plan = {Entry("(App)\\ONE.TXT"), Entry("(Dch)(App)\\TWO.TXT"),
                                       Entry("(App)\\THREE.TXT")};
  // Only the disk question is scripted. The box about the run that cannot go on finds no answer
  // waiting and gets its first button.
  host_.Answer(mb::kIdCancel);
  EXPECT_EQ(setup::CopyPlanFiles(plan, run_, host_), PhaseEnd::kDeclined);
  EXPECT_TRUE(fs::FileExists("C:\\DISK\\ONE.TXT"));
  ASSERT_EQ(host_.boxes.size(), 2u);
  EXPECT_EQ(host_.boxes[0].text, "2枚目のディスクに交換してください．");
  EXPECT_EQ(host_.boxes[0].caption, "ディスク交換");
  EXPECT_EQ(host_.boxes[0].flags, mb::kOkCancel | mb::kIconInformation);
  EXPECT_EQ(host_.boxes[1].text, "セットアップを続行できませんでした．");
  EXPECT_EQ(host_.boxes[1].caption, "致命的エラー");
  // One label for ONE.TXT alone: neither the refused entry nor the one after it reached the
  // progress display.
  EXPECT_EQ(host_.labels.size(), 1u);
}

TEST_F(FilePhase, TheDiskIsAskedForUntilItsFileIsThere) {
  const std::vector<FileEntry> plan = {Entry("(Dch)(App)\\TWO.TXT"), Entry("(App)\\MISSING.TXT")};
  run_.sizeKnown = false;   // the second disk's file was not there to be measured
  host_.Answer(mb::kIdOk);  // still the first disk
  // The file is written before this second OK is returned, so the run finds it and stops asking. A
  // failed ASSERT would leave only this lambda.
  host_.Answer(mb::kIdOk, [] {
    ASSERT_EQ(fs::WriteAll("C:\\DISK\\TWO.TXT", "2"), platform::error::kSuccess);
  });
  EXPECT_EQ(setup::CopyPlanFiles(plan, run_, host_), PhaseEnd::kDone);
  // Asking twice for the same disk raises the number only once.
  EXPECT_EQ(run_.diskNumber, 2);
  EXPECT_EQ(host_.boxes.size(), 2u);
  EXPECT_EQ(Get("C:\\APP\\TWO.TXT"), "2");
  // A source missing from its disk is skipped without a word.
  EXPECT_EQ(host_.labels, (std::vector<std::string>{"50%(1/2)"}));
  // MISSING.TXT counts in the total of the label but not as a failure.
  EXPECT_EQ(run_.failureCount, 0);
}

TEST_F(FilePhase, ComponentsRegisterThemselvesAndTheirFailuresAreShownNotCounted) {
  for (const char* name : {"GOOD.DLL", "BAD.OCX", "DATA.DLL", "LOWER.DLL"}) {
    Put(std::string("C:\\DISK\\") + name, name);
  }
  // Components are set under the installed paths, because registration loads the copy in the
  // target folder. DATA.DLL gets none on purpose, so loading it fails.
  platform::sim::SetComponent("C:\\APP\\GOOD.DLL", {});
  platform::sim::SetComponent("C:\\APP\\BAD.OCX", {true, 1});
  platform::sim::SetComponent("C:\\APP\\LOWER.DLL", {});
  // The option is matched in upper case only: LOWER.DLL could register but carries "/r", so it is
  // neither registered nor reported.
  const std::vector<FileEntry> plan = {Entry("(App)\\GOOD.DLL,/R"), Entry("(App)\\BAD.OCX,/C/R"),
                                       Entry("(App)\\DATA.DLL,/R"), Entry("(App)\\LOWER.DLL,/r")};
  EXPECT_EQ(setup::CopyPlanFiles(plan, run_, host_), PhaseEnd::kDone);

  // The list holds the servers whose registration was called, so BAD.OCX is in it although its
  // call failed.
  EXPECT_EQ(platform::sim::RegisteredServers(),
            (std::vector<std::string>{"C:\\APP\\GOOD.DLL", "C:\\APP\\BAD.OCX"}));
  ASSERT_EQ(host_.boxes.size(), 2u);
  EXPECT_EQ(host_.boxes[0].text, "C:\\APP\\BAD.OCXのDllRegisterServer関数が失敗しました．");
  EXPECT_EQ(host_.boxes[1].text, "C:\\APP\\DATA.DLLの読み込みに失敗しました．");
  for (const auto& box : host_.boxes) {
    EXPECT_EQ(box.caption, "OCX/DLL登録エラー");
    EXPECT_EQ(box.flags, 0x30u);
  }
  EXPECT_EQ(run_.failureCount, 0);
}

TEST_F(FilePhase, OneSlotPerDestinationWithTheLaterOptions) {
  Put("C:\\DISK\\A.TXT", "a");
  Put("C:\\DISK\\B.TXT", "b");
  run_.overwrite = true;
  EXPECT_EQ(setup::CopyPlanFiles({Entry("(App)\\A.TXT|X.TXT,/C"), Entry("(App)\\B.TXT|x.txt,/S")},
                                 run_, host_),
            PhaseEnd::kDone);
  // X.TXT and x.txt are one destination. The later entry replaces spelling and options together:
  // /S stands alone and /C is not kept beside it.
  EXPECT_EQ(run_.deleteFiles.Slots()[0], "C:\\APP\\x.txt,/S");
  EXPECT_EQ(run_.deleteFiles.Slots()[1], "");
}

TEST_F(FilePhase, AnAbortStopsAtTheNextCheckAndLeavesWhatWasCopied) {
  Put("C:\\DISK\\A.TXT", "a");
  Put("C:\\DISK\\B.TXT", "b");
  // The fake host counts the checks from 1 and goes on reporting the abort once it has been set.
  host_.abortAtCheck = 3;  // before the second file, after the first file's pause
  EXPECT_EQ(setup::CopyPlanFiles({Entry("(App)\\A.TXT"), Entry("(App)\\B.TXT")}, run_, host_),
            PhaseEnd::kAbortRequested);
  EXPECT_TRUE(fs::FileExists("C:\\APP\\A.TXT"));
  EXPECT_FALSE(fs::FileExists("C:\\APP\\B.TXT"));
}

}  // namespace
