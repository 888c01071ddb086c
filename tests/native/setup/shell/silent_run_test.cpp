// SETUP.EXE /S on the simulated machine: a whole install and uninstall without a window, its
// log, the complete uninstall entry, the exit code of each way it can end, and the uninstall's
// ends under faults: a program still running, a record that is gone.

#include "setup/shell/silent_run.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sim/file_faults.h"
#include "platform/sim/registry.h"
#include "platform/sim/shell.h"
#include "setup/shell/run_requests.h"
#include "tests/native/setup/shell/setup_machine_fixture.h"

namespace {

namespace fs = platform::fs;
using platform::registry::Root;
using platform::sim::ReadRegistryValue;
using setup::ExitCode;

// Drives whole silent runs of the setup program against a simulated disk, registry and shell, and
// checks what they leave behind: files, registry values, log lines and the exit code. The base
// fixture lays out two disk folders; a test writes a script there, calls the run helper with a
// command line and reads the results back. Machine settings are changed in the member and reach
// the simulation when the next run starts. A derived fixture replays the recorded quiet uninstall
// command. What one run installs stays for the next run of the same test, which the uninstall
// checks depend on.
constexpr const char* kEntryKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ビューア";

class SilentRun : public SetupMachine {
 protected:
  // The base set-up goes first, because the folders below lie on its drives and inside its
  // C:\WINDOWS.
  void SetUp() override {
    SetupMachine::SetUp();
    platform::sim::ClearRegistry();
    platform::sim::ResetShell();
    // Parents are listed before their children, so no folder is asked for before the one that
    // holds it.
    for (const char* folder :
         {"C:\\WINDOWS\\Desktop", "C:\\WINDOWS\\Start Menu", "C:\\WINDOWS\\Start Menu\\Programs",
          "C:\\SET", "C:\\SET\\DISK1", "C:\\SET\\DISK2"}) {
      ASSERT_EQ(fs::MakeFolder(folder), platform::error::kSuccess);
    }
    // Run hands machine_ to the simulation again, so this change made after the base set-up still
    // counts there.
    machine_.programPath = "C:\\SET\\DISK1\\SETUP.EXE";
    Put("C:\\SET\\DISK1\\SETUP.EXE", "setup program");
    Put("C:\\SET\\DISK1\\VIEWER.EXE", "viewer");
    Put("C:\\SET\\DISK2\\DATA.TXT", "data on disk 2");
  }
  // Faults, registry and shell belong to the simulation and not to the fixture object, so a held
  // file or a leftover entry would outlive the test if it were not cleared here.
  void TearDown() override {
    platform::sim::ClearFileFaults();
    platform::sim::ClearRegistry();
    platform::sim::ResetShell();
    SetupMachine::TearDown();
  }

  // Disk 2's file is measured only once its disk is in: `oneDisk` keeps the sizes known.
  void Script(const std::string& extra = {}, bool oneDisk = false) {
    // File2 is marked (Dch) and DATA.TXT lies only in DISK2, so the default script forces a change
    // of disks; with `oneDisk` that line is left out. `extra` lands after [ShortCut], so it has to
    // begin with a section of its own or its keys would join that one.
    Put("C:\\SET\\DISK1\\SETUP.INI",
        "[Title]\nSetup=ビューア\n[ProgramID]\nID=VIEWER\nVersion=2.1\nPublisher=楓工房\n"
        "[DefaultFolder]\nFolder=(Prg)\\Viewer\\\n[Readme]\nFile=README.TXT\n"
        "[CopyFile]\nFile1=(App)\\VIEWER.EXE\n" +
            std::string(oneDisk ? "" : "File2=(Dch)(App)\\DATA.TXT\n") +
            "[ShortCut]\nMake1=(App)VIEWER.EXE\nName1=(Dsk)ビューア\n" + extra);
  }

  // Each run starts from fresh shared values, so an install and the uninstall after it share only
  // what lies on the disk, in the registry and in the shell, as two separate processes would.
  ExitCode Run(const std::string& arguments) {
    platform::sim::SetMachine(machine_);
    values_ = setup::SharedValues();
    // Parsing comes before the log is started, because /LOG= decides where the log goes.
    values_.commandLine = setup::ParseCommandLine(arguments);
    (void)setup::StartProgramLog(values_);
    setup::RunSilently(values_);
    return values_.exitCode;
  }
  // A number comes back as decimal text, so one string comparison serves both kinds of value; a
  // value that does not exist reads as "(none)".
  std::string Value(const char* name) {
    const auto value = ReadRegistryValue(Root::kLocalMachine, kEntryKey, name);
    if (!value) return "(none)";
    return value->type == platform::sim::RegistryType::kDword ? std::to_string(value->dword)
                                                              : value->text;
  }

  setup::SharedValues values_;
};

TEST_F(SilentRun, InstallsToTheFolderAskedForLogsEveryStepAndUninstallsQuietly) {
  Script();
  // Neither path is quoted although both hold a space: the folder runs on to the next switch,
  // giving C:\My Apps\Viewer.
  EXPECT_EQ(Run("/S /D=C:\\My Apps\\Viewer /LOG=C:\\SETUP RUN.LOG"), ExitCode::kSuccess);
  EXPECT_EQ(Get("C:\\My Apps\\Viewer\\VIEWER.EXE"), "viewer");
  EXPECT_EQ(Get("C:\\My Apps\\Viewer\\DATA.TXT"), "data on disk 2");
  EXPECT_FALSE(fs::FileExists("C:\\TEMP\\SETUP.INI"));  // the working copy is gone

  EXPECT_EQ(Value("DisplayName"), "ビューア");
  const std::string uninstall = "\"C:\\WINDOWS\\UNKAEDE.EXE\" \"C:\\My Apps\\Viewer\\UNSETUP.INI\"";
  EXPECT_EQ(Value("UninstallString"), uninstall);
  EXPECT_EQ(Value("QuietUninstallString"), uninstall + " /S");
  EXPECT_EQ(Value("DisplayIcon"), "C:\\My Apps\\Viewer\\VIEWER.EXE");
  EXPECT_EQ(Value("InstallLocation"), "C:\\My Apps\\Viewer\\");
  // Windows counts this value in kilobytes: 6 bytes of "viewer", 14 of "data on disk 2" and a
  // short record come to 1, not 0.
  EXPECT_EQ(Value("EstimatedSize"), "1");  // 20 bytes and the record
  EXPECT_EQ(Value("NoModify"), "1");
  EXPECT_EQ(Value("NoRepair"), "1");
  EXPECT_EQ(Value("DisplayVersion"), "2.1");
  EXPECT_EQ(Value("Publisher"), "楓工房");

  std::string log;
  ASSERT_TRUE(fs::ReadAll("C:\\SETUP RUN.LOG", log).Ok());
  // Each line is looked for anywhere in the log, so this proves that it was written but not in
  // which order.
  for (const char* line :
       {"display: silent, target folder C:\\My Apps\\Viewer", "mode: setup",
        "question: create the target folder: C:\\My Apps\\Viewer\\ -> yes [policy]",
        "file: C:\\SET\\DISK1\\VIEWER.EXE -> C:\\My Apps\\Viewer\\VIEWER.EXE: new: ok",
        "disk 2 taken from C:\\SET\\DISK2\\",
        "file: C:\\SET\\DISK2\\DATA.TXT -> C:\\My Apps\\Viewer\\DATA.TXT: new: ok",
        "shortcut: C:\\WINDOWS\\Desktop\\ビューア.lnk -> C:\\My Apps\\Viewer\\VIEWER.EXE",
        "uninstall record written: C:\\My Apps\\Viewer\\UNSETUP.INI", "exit code 0 (success)"}) {
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  }

  // The entry's quiet command, as the system's list would run it.
  machine_.programPath = "C:\\WINDOWS\\UNKAEDE.EXE";
  // The text up to the first space is the quoted program, whose path has no space; what is left is
  // the quoted record path and /S, the arguments as Run takes them.
  EXPECT_EQ(Run(Value("QuietUninstallString").substr(Value("QuietUninstallString").find(' ') + 1)),
            ExitCode::kSuccess);
  EXPECT_FALSE(fs::FileSearch("C:\\My Apps\\Viewer").Found());
  EXPECT_FALSE(fs::FileExists("C:\\WINDOWS\\Desktop\\ビューア.lnk"));
  EXPECT_EQ(Value("DisplayName"), "(none)");
}

struct EndCase {
  const char* title;
  const char* extra;  // more of the script
  bool noScript;
  std::uint64_t freeBytes;
  ExitCode code;
  bool oneDisk = false;
};

TEST_F(SilentRun, EachWayOfEndingHasItsCode) {
  // 1ull << 40 bytes is one tebibyte, ample for the files here; 4 bytes is less than the 6 of
  // VIEWER.EXE alone.
  const EndCase cases[] = {
      {"a restart the script asks for", "[ExecuteFile]\nFile=WINDOWS_REBOOT\n", false, 1ull << 40,
       ExitCode::kRestartNeeded},
      {"no script", "", true, 1ull << 40, ExitCode::kScriptUnreadable},
      {"too little free space: nothing is changed", "", false, 4, ExitCode::kFailed, true},
      {"a program to start is not started", "[ExecuteFile]\nFile=(App)VIEWER.EXE\n", false,
       1ull << 40, ExitCode::kSuccess},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.title);
    // The cases share one drive, so a folder installed by an earlier case would spoil the check
    // below that a failed run leaves none.
    std::filesystem::remove_all(Host("Program Files/Viewer"));
    (void)fs::DeleteOneFile("C:\\SET\\DISK1\\SETUP.INI");
    // The script of the case before has just been deleted; otherwise "no script" would find that
    // one and install from it.
    if (!c.noScript) Script(c.extra, c.oneDisk);
    platform::sim::SetFreeBytes('C', c.freeBytes);
    EXPECT_EQ(Run("/S /NORESTART"), c.code);
    // Even when the code says that a restart is needed, /NORESTART must keep the run from asking
    // for one.
    EXPECT_EQ(platform::sim::RestartPrompts(), 0);
    EXPECT_TRUE(platform::sim::OpenedFiles().empty());
    if (c.code != ExitCode::kSuccess && c.code != ExitCode::kRestartNeeded) {
      EXPECT_FALSE(fs::FileSearch("C:\\Program Files\\Viewer").Found());
    }
  }
}

}  // namespace

namespace {

// A log that cannot be made where /LOG= says goes to the default place and says why; the run
// goes on.
TEST_F(SilentRun, ALogThatCannotBeMadeMovesToTheDefaultPlace) {
  Script();
  EXPECT_EQ(Run("/S /LOG=Q:\\NOWHERE\\RUN.LOG"), ExitCode::kSuccess);
  // The fallback is SETUP.LOG in the machine's temporary folder. Were it missing, Get would give
  // "(none)" and both searches below would fail.
  const std::string log = Get("C:\\TEMP\\SETUP.LOG");
  EXPECT_NE(log.find("the log could not be written in Q:\\NOWHERE\\RUN.LOG"), std::string::npos)
      << log;
  EXPECT_NE(log.find("exit code 0 (success)"), std::string::npos);
  EXPECT_EQ(Get("C:\\Program Files\\Viewer\\VIEWER.EXE"), "viewer");
}

}  // namespace

namespace {

// The entry's quiet command, as the system's list runs it, with the log asked for.
class SilentUninstall : public SilentRun {
 protected:
  static constexpr const char* kProgram = "C:\\Program Files\\Viewer\\VIEWER.EXE";
  static constexpr const char* kLog = "C:\\UNSETUP RUN.LOG";

  // The old log is deleted first, so HasLine cannot match a line of an earlier run. The program
  // path stays on the uninstaller afterwards, and a test that installs again has to set it back.
  ExitCode Uninstall(const std::string& quietCommand) {
    machine_.programPath = "C:\\WINDOWS\\UNKAEDE.EXE";
    (void)fs::DeleteOneFile(kLog);
    return Run(quietCommand.substr(quietCommand.find(' ') + 1) + " /LOG=" + kLog);
  }
  static std::string Log() { return Get(kLog); }
  static bool HasLine(const std::string& line) { return Log().find(line) != std::string::npos; }
};

// The program runs while it is uninstalled: its file (and the folder it keeps) go at the restart,
// 3010; when the system will not take them, 1603 and the entry stays, and the same command later
// finishes the uninstall with 0.
TEST_F(SilentUninstall, AProgramThatStillRunsWaitsForTheRestartOrForALaterRun) {
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "the restart refused" : "the restart taken");
    // The hold and the refusal of the pass before must be lifted before VIEWER.EXE is installed
    // anew.
    platform::sim::ClearFileFaults();
    machine_.programPath = "C:\\SET\\DISK1\\SETUP.EXE";
    Script({}, true);
    ASSERT_EQ(Run("/S"), ExitCode::kSuccess);
    // Kept now, because a finished uninstall removes the entry, and the refused pass needs the
    // same command twice.
    const std::string quiet = Value("QuietUninstallString");
    platform::sim::HoldOpen(kProgram);
    platform::sim::RefuseRestartOperations(refused);

    EXPECT_EQ(Uninstall(quiet), refused ? ExitCode::kFailed : ExitCode::kRestartNeeded);
    EXPECT_TRUE(HasLine(refused ? "exit code 1603 (failed)" : "exit code 3010")) << Log();
    // Comparing with the flag checks both sides: the line is there in one pass and missing in the
    // other.
    EXPECT_EQ(HasLine(std::string("file deleted at the next restart: ") + kProgram), !refused);
    EXPECT_EQ(HasLine("notice: uninstall unfinished: C:\\Program Files\\Viewer\\UNSETUP.INI"),
              refused);
    EXPECT_EQ(Value("DisplayName"), refused ? "ビューア" : "(none)");
    // The record has to survive a refused run, since the later run reads from it what is still to
    // be removed.
    EXPECT_EQ(fs::FileExists("C:\\Program Files\\Viewer\\UNSETUP.INI"), refused);

    if (refused) {
      platform::sim::LetGo(kProgram);
      platform::sim::RefuseRestartOperations(false);
      EXPECT_EQ(Uninstall(quiet), ExitCode::kSuccess);
      EXPECT_EQ(Value("DisplayName"), "(none)");
    } else {
      // Carries out the deletions put off until the restart; only then can the folder be gone.
      platform::sim::Restart();
    }
    EXPECT_FALSE(fs::FileSearch("C:\\Program Files\\Viewer").Found());
  }
}

// Started by an entry whose record is gone: nothing to do, 0; an entry that names the record (in
// another case) goes by the policy, one that names another program's record stays.
TEST_F(SilentUninstall, ARecordThatIsGoneEndsAtOnceAndTheEntryNamingItGoes) {
  const std::string list = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
  // The ASSERT macros need a function that returns nothing, and on failure they leave only this
  // lambda, not the test.
  const auto entry = [&](const std::string& name, const std::string& record) {
    platform::registry::Key key;
    ASSERT_TRUE(platform::registry::Key::Create(Root::kLocalMachine, list + name, key).Ok());
    ASSERT_TRUE(key.SetString("DisplayName", name).Ok());
    ASSERT_TRUE(
        key.SetString("UninstallString", "\"C:\\WINDOWS\\UNKAEDE.EXE\" \"" + record + "\"").Ok());
  };
  for (const bool listed : {true, false}) {
    SCOPED_TRACE(listed ? "an entry names it" : "no entry names it");
    platform::sim::ClearRegistry();
    // The record is spelled PROGRAM FILES here and Program Files in the command below, so the
    // entry is found only if case is ignored.
    if (listed) entry("Viewer", "C:\\PROGRAM FILES\\VIEWER\\UNSETUP.INI");
    entry("Other", "C:\\Program Files\\Other\\UNSETUP.INI");

    // The x stands where the program's path would be, as Uninstall drops everything up to the
    // first space. No record is ever written in this test.
    EXPECT_EQ(Uninstall("x \"C:\\Program Files\\Viewer\\UNSETUP.INI\" /S"), ExitCode::kSuccess);

    EXPECT_FALSE(platform::sim::RegistryKeys(Root::kLocalMachine).empty());
    EXPECT_FALSE(ReadRegistryValue(Root::kLocalMachine, list + "Viewer", "DisplayName"));
    EXPECT_TRUE(ReadRegistryValue(Root::kLocalMachine, list + "Other", "DisplayName"));
    EXPECT_TRUE(
        HasLine("notice: already uninstalled: C:\\Program Files\\Viewer\\UNSETUP.INI "
                "[policy]"))
        << Log();
    EXPECT_EQ(HasLine("question: remove the entry left in the system's list: Viewer -> yes "
                      "[policy]"),
              listed);
    EXPECT_EQ(HasLine("uninstall entry deleted: " + list + "Viewer"), listed);
    EXPECT_TRUE(HasLine("exit code 0 (success)"));
    EXPECT_FALSE(fs::FileExists("C:\\TEMP\\UNSETUP.INI"));
  }
}

}  // namespace
