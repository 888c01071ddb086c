// Start-up on the simulated machine: the four states the dialog can wait in and the record that
// is gone, the fatal lines, the working copy of the script and the initial folder.

#include "setup/shell/start_up.h"

#include <gtest/gtest.h>

#include "platform/core/text.h"
#include "platform/files/file_system.h"
#include "platform/files/whole_file.h"
#include "platform/sim/machine.h"
#include "tests/native/setup/shell/setup_machine_fixture.h"

namespace {

namespace fs = platform::fs;
using setup::RunMode;
using setup::StartState;

// Checks what start-up decides before the dialog waits: its state, title, message, initial folder
// and options, and what it stores in the shared values. A test puts a script or a record on the
// simulated machine, adjusts the machine settings or the command line, starts, and compares both
// the returned outcome and the shared values. Those values last for the whole test, so a second
// start sees what the first one left unless the test resets them. The text below closes the setup
// and uninstall messages, while a fatal start ends with words of its own.
constexpr const char* kClosing =
    "\r※　処理を開始する前に，必ずすべてのプログラムを終了させてください．";

class StartUp : public SetupMachine {
 protected:
  // The machine is handed over on each call, so a test can change machine_ between two starts.
  setup::StartOutcome Start() {
    platform::sim::SetMachine(machine_);
    return setup::StartUp(values_);
  }

  setup::SharedValues values_;
};

TEST_F(StartUp, ReadyWithTheScriptsValues) {
  // Message2 is left out on purpose, to show that a gap keeps its line, and the folder has no
  // trailing backslash, to show that one is added.
  Put("C:\\DISK\\SETUP.INI",
      "[Title]\nSetup=ビューア\n[TopMessage]\nMessage1=ようこそ\nMessage3=三行目\n"
      "[Extend]\nSetupSpeed=25\n[DefaultFolder]\nFolder=(Prg)\\Viewer\n"
      "[ShortCut]\nName1=(Dsk)(Sen)Viewer\n");
  const setup::StartOutcome outcome = Start();
  EXPECT_EQ(outcome.state, StartState::kReady);
  EXPECT_EQ(outcome.title, "ビューア");
  // The text fits five message lines, each ended by \r, with the missing second, fourth and fifth
  // left empty.
  EXPECT_EQ(outcome.message, std::string("ようこそ\r\r三行目\r\r\r") + kClosing);
  EXPECT_EQ(outcome.folderText, "C:\\Program Files\\Viewer\\");
  EXPECT_TRUE(outcome.optionsEnabled);
  // The boxes follow the places named in Name1: (Dsk) and (Sen) are there, so desktop and send-to
  // are on, and the start menu is off.
  EXPECT_TRUE(outcome.enabledBoxes.desktop);
  EXPECT_TRUE(outcome.enabledBoxes.sendTo);
  EXPECT_FALSE(outcome.enabledBoxes.startMenu);
  EXPECT_EQ(values_.sourceFolder, "C:\\DISK\\");
  // The script is read from its copy in the temporary folder, while the source folder still points
  // at the disk.
  EXPECT_EQ(values_.scriptFile, "C:\\TEMP\\SETUP.INI");
  EXPECT_FALSE(values_.scriptIsOriginal);
  EXPECT_EQ(values_.setupSpeed, 25);
  EXPECT_EQ(values_.programFilesFolder, "C:\\Program Files");
  EXPECT_EQ(values_.runMode, RunMode::kSetup);
  EXPECT_EQ(Get("C:\\TEMP\\SETUP.INI"), Get("C:\\DISK\\SETUP.INI"));
}

TEST_F(StartUp, PlainMessageDefaultsAndDisabledOptions) {
  Put("C:\\DISK\\SETUP.INI", "[Extend]\nEnabled=False\n[ShortCut]\nName1=(Sta)(Sup)A\n");
  machine_.windowsFolder = "D:\\OS\\WINDOWS";
  const setup::StartOutcome outcome = Start();
  EXPECT_EQ(outcome.message, std::string("セットアップを行います．\r") + kClosing);
  EXPECT_EQ(outcome.title, "Kaede Installer");
  // Program Files is taken to lie beside the Windows folder, so D:\OS\WINDOWS gives D:\OS\Program
  // Files; without a [DefaultFolder] nothing is added to it.
  EXPECT_EQ(outcome.folderText, "D:\\OS\\Program Files\\");
  EXPECT_FALSE(outcome.optionsEnabled);
  EXPECT_FALSE(outcome.enabledBoxes.startMenu);  // offered, but the options are off
  // The speed used when the script names none.
  EXPECT_EQ(values_.setupSpeed, 400);
}

TEST_F(StartUp, TheRecordedFolderWinsAndMacrosResolveInOrder) {
  Put("C:\\DISK\\SETUP.INI", "[ProgramID]\nID=VIEWER\n[DefaultFolder]\nFolder=(Boo)Apps\n");
  EXPECT_EQ(Start().folderText, "C:\\Apps\\");
  Put("C:\\WINDOWS\\KAEDE07.INI", "[VIEWER]\nFolder=D:\\Tools\\Viewer\n");
  EXPECT_EQ(Start().folderText, "D:\\Tools\\Viewer\\");
  EXPECT_EQ(values_.programId, "VIEWER");
}

TEST_F(StartUp, TheReadmeIsShownFirstWhenItsFileIsThere) {
  Put("C:\\DISK\\SETUP.INI", "[Readme]\nFile=DOC\\README.TXT\nTitle=お読みください\n");
  EXPECT_EQ(Start().state, StartState::kReady);  // named, but not on the disk
  ASSERT_EQ(fs::MakeFolder("C:\\DISK\\DOC"), platform::error::kSuccess);
  // Mixes \r\n with a bare \n, holds an empty line and ends without a line break; all of that has
  // to come out as four lines, the empty one kept.
  Put("C:\\DISK\\DOC\\README.TXT", "一行目\r\n二行目\n\r\n最後");
  const setup::StartOutcome outcome = Start();
  EXPECT_EQ(outcome.state, StartState::kReadme);
  EXPECT_EQ(outcome.readmeTitle, "お読みください");
  EXPECT_EQ(outcome.readmeLines, (std::vector<std::string>{"一行目", "二行目", "", "最後"}));
}

TEST_F(StartUp, UninstallModeWorksFromACopyOfTheRecord) {
  Put("C:\\WINDOWS\\UNSETUP.INI", "[Title]\nSetup=ビューア\n[ProgramID]\nID=V\n");
  // A record path on the command line is what turns the start into an uninstall.
  values_.commandLine.recordPath = "C:\\WINDOWS\\UNSETUP.INI";
  const setup::StartOutcome outcome = Start();
  EXPECT_EQ(outcome.state, StartState::kUninstall);
  EXPECT_EQ(values_.runMode, RunMode::kUnsetup);
  EXPECT_EQ(values_.scriptFile, "C:\\TEMP\\UNSETUP.INI");
  EXPECT_EQ(outcome.title, "ビューア");  // the uninstall title falls back to the setup title
  EXPECT_EQ(outcome.message,
            std::string("アンセットアップ（アンインストール）を行います．\r\r開始するには，"
                        "「アンセットアップ開始（Ｓ）」を選択してください．\r") +
                kClosing);
  EXPECT_FALSE(outcome.optionsEnabled);

  // The record's name in another case is no record: setup mode, from the disk's script.
  values_.commandLine.recordPath = "C:\\WINDOWS\\unsetup.ini";
  // Without this script the second start would be fatal, and the return to setup mode would not
  // show.
  Put("C:\\DISK\\SETUP.INI", "[Title]\nSetup=X\n");
  EXPECT_EQ(Start().state, StartState::kReady);
  EXPECT_EQ(values_.runMode, RunMode::kSetup);
}

TEST_F(StartUp, FatalLinesInTheirOrder) {
  const struct {
    const char* name;
    bool windows, system, script;
    const char* lines;
  } cases[] = {
      {"no script", true, true, false, "【致命的エラー  →  iniファイル読み込み失敗】\r"},
      {"no Windows folder", false, true, true, "【致命的エラー  →  Windowsフォルダ取得失敗】\r"},
      {"nothing", false, false, false,
       "【致命的エラー  →  Windowsフォルダ取得失敗】\r"
       "【致命的エラー  →  WindowsSystemフォルダ取得失敗】\r"
       "【致命的エラー  →  iniファイル読み込み失敗】\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    (void)fs::DeleteOneFile("C:\\DISK\\SETUP.INI");
    if (c.script) Put("C:\\DISK\\SETUP.INI", "[Title]\nSetup=X\n");
    // An empty folder name plays the part of a lookup that failed.
    machine_.windowsFolder = c.windows ? "C:\\WINDOWS" : "";
    machine_.systemFolder = c.system ? "C:\\WINDOWS\\SYSTEM" : "";
    const setup::StartOutcome outcome = Start();
    EXPECT_EQ(outcome.state, StartState::kFatal);
    // The lines follow one fixed order, Windows folder, system folder, script, whichever of them
    // failed.
    EXPECT_EQ(outcome.message, std::string(c.lines) +
                                   "\rセットアップ・アンセットアップ（アンインストール）は続行"
                                   "できません．");
    // Holds even in the case whose script is there and has a title.
    EXPECT_TRUE(outcome.title.empty());
  }
}

TEST_F(StartUp, AStaleWorkingCopyIsNeverUsed) {
  // Left by a run that never ended: another program's record.
  Put("C:\\TEMP\\UNSETUP.INI", "[ProgramID]\nID=OTHER\n");
  // The missing record has the same file name as the stale copy, so reading the copy without a
  // fresh one would uninstall the other program.
  values_.commandLine.recordPath = "C:\\GONE\\UNSETUP.INI";
  EXPECT_EQ(Start().state, StartState::kRecordGone);
  EXPECT_FALSE(fs::FileExists("C:\\TEMP\\UNSETUP.INI"));

  // And a stale setup script without a script on the disk.
  values_.commandLine.recordPath.clear();
  Put("C:\\TEMP\\SETUP.INI", "[Title]\nSetup=OLD\n");
  EXPECT_EQ(Start().state, StartState::kFatal);
  EXPECT_FALSE(fs::FileExists("C:\\TEMP\\SETUP.INI"));
}

// Only a record that is not there at all tells of an uninstall made already; one that is there
// but cannot be read, one on a drive that is not there, or a machine without its folders, stays a
// fatal start.
TEST_F(StartUp, ARecordThatIsGoneIsNoFatalStartButOneThatCannotBeReadIs) {
  ASSERT_EQ(fs::MakeFolder("C:\\APP"), platform::error::kSuccess);
  ASSERT_EQ(fs::MakeFolder("C:\\APP\\FOLDER"), platform::error::kSuccess);
  // A folder with the record's name: something is there, but it cannot be read as a file.
  ASSERT_EQ(fs::MakeFolder("C:\\APP\\FOLDER\\UNSETUP.INI"), platform::error::kSuccess);
  // The last case names the same missing record as the first; only the Windows folder differs,
  // which shows that a fatal cause outweighs a record that is gone.
  const struct {
    const char* record;
    bool windows;
    StartState state;
    bool unreadable;
  } cases[] = {
      {"C:\\APP\\UNSETUP.INI", true, StartState::kRecordGone, false},
      {"C:\\NOWHERE\\UNSETUP.INI", true, StartState::kRecordGone, false},
      {"C:\\APP\\FOLDER\\UNSETUP.INI", true, StartState::kFatal, true},
      // A drive that is not there now may hold the program still.
      {"Q:\\APP\\UNSETUP.INI", true, StartState::kFatal, true},
      {"C:\\APP\\UNSETUP.INI", false, StartState::kFatal, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    // Clears the mode and paths left by the case before, so the checks below see this start alone.
    values_ = setup::SharedValues();
    values_.commandLine.recordPath = c.record;
    machine_.windowsFolder = c.windows ? "C:\\WINDOWS" : "";
    const setup::StartOutcome outcome = Start();
    EXPECT_EQ(outcome.state, c.state);
    EXPECT_EQ(outcome.scriptUnreadable, c.unreadable);
    EXPECT_EQ(values_.runMode, RunMode::kUnsetup);
    EXPECT_FALSE(fs::FileExists("C:\\TEMP\\UNSETUP.INI"));
    const std::vector<std::string> log = setup::StartLogLines(values_, outcome);
    if (c.state == StartState::kRecordGone) {
      EXPECT_EQ(log.back(), std::string("the record is not there: ") + c.record);
    }
  }
}

TEST_F(StartUp, WithoutATemporaryFolderTheScriptIsItsOwnWorkingCopy) {
  Put("C:\\DISK\\SETUP.INI", "[Title]\nSetup=X\n");
  machine_.tempFolder = "";
  EXPECT_EQ(Start().state, StartState::kReady);
  EXPECT_EQ(values_.tempFolder, "C:\\DISK\\");
  EXPECT_EQ(values_.scriptFile, "C:\\DISK\\SETUP.INI");
  EXPECT_TRUE(values_.scriptIsOriginal);
  // Here the working copy is the user's own script, so it must still be there, unchanged.
  EXPECT_EQ(Get("C:\\DISK\\SETUP.INI"), "[Title]\nSetup=X\n");
}

}  // namespace
