// The uninstall run on a simulated machine that an install has left behind: what goes, what
// stays, what is reported, and that the run always reaches its closing notice; files in use that
// wait for the restart, or stay in the record for a later run; the parents the install made.

#include "setup/uninstall/uninstall_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/text.h"
#include "platform/files/file_system.h"
#include "platform/files/private_profile.h"
#include "platform/files/whole_file.h"
#include "platform/sim/file_faults.h"
#include "platform/sim/machine.h"
#include "platform/sim/registry.h"
#include "platform/sim/shell.h"
#include "platform/system/registry.h"
#include "setup/install/exit_code.h"
#include "setup/install/script/script_reader.h"
#include "setup/util/fileutil.h"
#include "setup/util/ini_file.h"
#include "tests/native/platform/sim_drives_fixture.h"
#include "tests/native/setup/install/fake_host.h"

namespace {

namespace fs = platform::fs;
namespace mb = platform::mb;
namespace sim = platform::sim;
using platform::registry::Root;
using setup::QuestionKind;

// The run reads this working copy, not the original beside the program, so tests write their
// records here and may fill the original with anything.
constexpr char kRecord[] = "C:\\TEMP\\UNSETUP.INI";
// Holds one section for each installed program, named by its program ID. The run must drop the
// section of the program it removes and leave the others.
constexpr char kInstalled[] = "C:\\WINDOWS\\KAEDE07.INI";
constexpr char kEntry[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Viewer";
constexpr char kGroup[] = "C:\\WINDOWS\\Start Menu\\Programs\\Viewer\\";
// StartUp and the desktop belong to the shell: shortcuts in them are deleted, but the folders must
// survive even when that leaves them empty.
constexpr char kStartUp[] = "C:\\WINDOWS\\Start Menu\\Programs\\StartUp\\";
constexpr char kDesktop[] = "C:\\WINDOWS\\Desktop\\";
constexpr char kCompleted[] = "アンセットアップを完了しました．";

// One line of an INI file. The value is a std::string because several are joined from a folder
// constant and a file name.
struct Value {
  const char* section;
  const char* key;
  std::string value;
};

// Builds a fresh simulated machine for each test and runs the uninstall on it. A test writes a
// record, puts files and keys in place, queues answers in host_, calls Run and then looks at the
// outcome, the machine and what host_ collected. The registry, shell and file faults live outside
// the object, so they have to be reset by hand.
class UninstallRun : public SimDrives {
 protected:
  // The drives come first because the folders below are made on them. The table tests also call
  // this between cases, so it must give request_ and host_ new values rather than rely on a newly
  // built object.
  void SetUp() override {
    SimDrives::SetUp();
    host_ = run_test::FakeHost{};
    sim::ClearRegistry();
    sim::ResetShell();
    for (const char* folder : {"C:\\TEMP\\", "C:\\APP\\", "C:\\WINDOWS\\SYSTEM\\", kGroup, kStartUp,
                               kDesktop, "C:\\WINDOWS\\SendTo\\"}) {
      ASSERT_EQ(setup::ForceFolders(folder), platform::error::kSuccess) << folder;
    }
    // The first path is the working copy that is read; the last, recordPath, is the original in
    // the setup folder. Tests that install elsewhere replace recordPath, and one replaces
    // tempFolder to make the change of folder fail.
    request_ = {kRecord, "C:\\TEMP\\", "C:\\WINDOWS\\", "C:\\WINDOWS\\SYSTEM\\",
                "C:\\APP\\UNSETUP.INI"};
  }
  // File faults are cleared here and not in this fixture's SetUp, so a table test must call
  // TearDown before SetUp, or the faults of one case could reach the next.
  void TearDown() override {
    sim::ClearFileFaults();
    sim::ClearRegistry();
    sim::ResetShell();
    SimDrives::TearDown();
  }

  // The record as the install writes it: setup folder C:\APP\, program VIEWER, the system entry.
  static void WriteRecord(const std::vector<Value>& values, bool withHeader = true) {
    std::vector<Value> all;
    if (withHeader) {
      all = {{"SetupFolder", "Folder", "C:\\APP\\"},
             {"ProgramID", "ID", "VIEWER"},
             {"UnSetupRegistryKey", "Key", kEntry}};
    }
    all.insert(all.end(), values.begin(), values.end());
    for (const Value& v : all) {
      ASSERT_EQ(setup::WriteIniString(v.section, v.key, v.value, kRecord),
                platform::error::kSuccess);
    }
  }
  // ASSERT needs a function that returns void, and a failure leaves this helper alone: the calling
  // test is marked as failed but goes on.
  static void Put(const std::string& path) {
    ASSERT_EQ(fs::WriteAll(path, "x"), platform::error::kSuccess) << path;
  }
  // Missing levels above the key are created too, which is why later checks count them:
  // Software\Kaede gives two keys. An empty name with a value sets the key's default value; an
  // empty value writes nothing.
  static void MakeKey(Root root, const std::string& path, const std::string& name = "",
                      const std::string& value = "") {
    platform::registry::Key key;
    ASSERT_EQ(platform::registry::Key::Create(root, path, key), platform::error::kSuccess);
    if (!value.empty()) {
      ASSERT_EQ(key.SetString(name, value), platform::error::kSuccess);
    }
  }
  // A missing value gives "(none)", so it can be told from a default value that is there but
  // empty.
  static std::string DefaultOf(const std::string& path) {
    const auto value = sim::ReadRegistryValue(Root::kClassesRoot, path, "");
    return value ? value->text : "(none)";
  }
  // The search finds folders as well as files and takes patterns. Folders are therefore asked for
  // without their closing backslash, or with *.* after it.
  static bool Exists(const std::string& path) { return fs::FileSearch(path).Found(); }

  setup::UninstallOutcome Run() { return setup::RunUninstall(request_, host_); }

  setup::UninstallRequest request_;
  run_test::FakeHost host_;
};

TEST_F(UninstallRun, AnInstallIsRemovedWithWhatItSharesAndWhatItChangedGivenBack) {
  // SUB is recorded before SUB\DEEP, so folders must be removed in reverse order or SUB would
  // still hold DEEP. In the system folder the options decide: SHARED.DLL has none and stays
  // without a question, /F deletes without asking, and /C asks first. VIEWER.INI with /L stays.
  // "vwr,oldtype" puts an earlier file type back, while "vw2," has none to put back, so its key
  // goes.
  WriteRecord({
      {"DeleteFolder", "Folder1", "C:\\APP\\SUB\\"},
      {"DeleteFolder", "Folder2", "C:\\APP\\SUB\\DEEP\\"},
      {"DeleteFile", "File1", "C:\\APP\\VIEWER.EXE"},
      {"DeleteFile", "File2", "C:\\APP\\SUB\\DEEP\\DATA.TXT,/R"},
      {"DeleteFile", "File3", "C:\\WINDOWS\\SYSTEM\\SHARED.DLL"},
      {"DeleteFile", "File4", "C:\\WINDOWS\\SYSTEM\\FORCED.OCX,/F"},
      {"DeleteFile", "File5", "C:\\WINDOWS\\SYSTEM\\ASKED.DLL,/C"},
      {"DeleteFile", "File6", "C:\\WINDOWS\\SYSTEM\\KEPT.DLL,/C/R"},
      {"DeleteFile", "File7", "C:\\WINDOWS\\VIEWER.INI,/L"},
      {"DeleteFile", "File8", "C:\\APP\\UNSETUP.INI"},
      {"DeleteShortCut", "File1", std::string(kGroup) + "Viewer.lnk"},
      {"DeleteShortCut", "File2", std::string(kStartUp) + "Viewer.lnk"},
      {"DeleteShortCut", "File3", std::string(kDesktop) + "Viewer.lnk"},
      {"DeleteRegistry", "Key1", "(Cuser)Software\\Kaede\\Viewer"},
      {"DeleteRegistry", "Key2", "(Local)SOFTWARE\\Kaede\\Viewer"},
      {"RestoreRelate", "Key1", "vwr,oldtype"},
      {"RestoreRelate", "Key2", "vw2,"},
  });
  for (const char* file :
       {"C:\\APP\\VIEWER.EXE", "C:\\APP\\UNSETUP.INI", "C:\\WINDOWS\\SYSTEM\\SHARED.DLL",
        "C:\\WINDOWS\\SYSTEM\\FORCED.OCX", "C:\\WINDOWS\\SYSTEM\\ASKED.DLL",
        "C:\\WINDOWS\\SYSTEM\\KEPT.DLL", "C:\\WINDOWS\\VIEWER.INI"}) {
    Put(file);
  }
  ASSERT_EQ(setup::ForceFolders("C:\\APP\\SUB\\DEEP\\"), platform::error::kSuccess);
  Put("C:\\APP\\SUB\\DEEP\\DATA.TXT");
  for (const char* folder : {kGroup, kStartUp, kDesktop}) Put(std::string(folder) + "Viewer.lnk");
  // The Settings subkey checks that a recorded key goes with what is below it. Other, beside
  // Viewer, checks that the deletion does not climb to the shared Software\Kaede.
  MakeKey(Root::kCurrentUser, "Software\\Kaede\\Viewer\\Settings", "Size", "3");
  MakeKey(Root::kCurrentUser, "Software\\Kaede\\Other");
  MakeKey(Root::kLocalMachine, "SOFTWARE\\Kaede\\Viewer");
  MakeKey(Root::kLocalMachine, kEntry, "DisplayName", "Viewer");
  // A second program's entry must outlive this one, together with the list that holds both.
  MakeKey(Root::kLocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other");
  MakeKey(Root::kClassesRoot, ".vwr", "", "vwr_auto_file");
  MakeKey(Root::kClassesRoot, ".vw2", "", "vw2_auto_file");
  ASSERT_EQ(setup::WriteIniString("VIEWER", "Folder", "C:\\APP\\", kInstalled),
            platform::error::kSuccess);
  ASSERT_EQ(setup::WriteIniString("OTHER", "Folder", "D:\\OTHER\\", kInstalled),
            platform::error::kSuccess);
  // Started from the setup folder: the run must leave it to remove it.
  ASSERT_EQ(fs::SetCurrentFolder("C:\\APP"), platform::error::kSuccess);
  // Answers are used in the order of the questions: Yes lets ASKED.DLL go, No keeps KEPT.DLL.
  // Reordering the File entries above would swap their fates.
  host_.Answer(mb::kIdYes);
  host_.Answer(mb::kIdNo);

  const setup::UninstallOutcome outcome = Run();

  EXPECT_EQ(outcome.programId, "VIEWER");
  EXPECT_EQ(outcome.failureText, "");
  EXPECT_EQ(outcome.failureCount, 0);
  // This one check covers the program, SUB, DEEP, their contents and the original record, since a
  // folder with anything left in it could not have been removed.
  EXPECT_FALSE(Exists("C:\\APP"));
  EXPECT_FALSE(Exists("C:\\WINDOWS\\SYSTEM\\FORCED.OCX"));
  EXPECT_FALSE(Exists("C:\\WINDOWS\\SYSTEM\\ASKED.DLL"));
  EXPECT_TRUE(Exists("C:\\WINDOWS\\SYSTEM\\SHARED.DLL"));
  EXPECT_TRUE(Exists("C:\\WINDOWS\\SYSTEM\\KEPT.DLL"));
  EXPECT_TRUE(Exists("C:\\WINDOWS\\VIEWER.INI"));
  EXPECT_TRUE(Exists("C:\\TEMP\\UNSETUP.INI"));  // the working copy is the dialog's to delete
  // The program group goes once empty; the shell's own folders stay empty.
  EXPECT_FALSE(Exists(std::string(kGroup) + "*.*"));
  EXPECT_FALSE(Exists(std::string(kStartUp) + "Viewer.lnk"));
  EXPECT_TRUE(Exists("C:\\WINDOWS\\Start Menu\\Programs\\StartUp"));
  EXPECT_TRUE(Exists("C:\\WINDOWS\\Desktop"));
  EXPECT_FALSE(Exists(std::string(kDesktop) + "Viewer.lnk"));
  // Comparing the full key list catches a key too many as well as a key too few: Viewer and its
  // Settings are gone, Other and its parents remain.
  EXPECT_EQ(sim::RegistryKeys(Root::kCurrentUser),
            (std::vector<std::string>{"Software", "Software\\Kaede", "Software\\Kaede\\Other"}));
  EXPECT_EQ(sim::RegistryKeys(Root::kLocalMachine),
            (std::vector<std::string>{
                "SOFTWARE", "SOFTWARE\\Kaede", "SOFTWARE\\Microsoft",
                "SOFTWARE\\Microsoft\\Windows", "SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
                "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
                "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other"}));
  // .vw2 is missing from the list because nothing was recorded to put back; .vwr stays, now with
  // its earlier type.
  EXPECT_EQ(sim::RegistryKeys(Root::kClassesRoot), (std::vector<std::string>{".vwr"}));
  EXPECT_EQ(DefaultOf(".vwr"), "oldtype");
  EXPECT_EQ(setup::ReadIniString("VIEWER", "Folder", "(gone)", kInstalled), "(gone)");
  EXPECT_EQ(setup::ReadIniString("OTHER", "Folder", "(gone)", kInstalled), "D:\\OTHER\\");
  EXPECT_EQ(fs::CurrentFolder(), "C:\\TEMP");

  // Two questions for the /C files, in table order, then the completion box alone.
  ASSERT_EQ(host_.boxes.size(), 3u);
  // Message boxes break lines with a lone \r, unlike the failure text, which uses \r\n.
  EXPECT_EQ(host_.boxes[0].text,
            "C:\\WINDOWS\\SYSTEM\\ASKED.DLL\r\rこのファイルを削除してもよろしいですか？\r\r"
            "<<　注意　>>\rDLL・OCXなどは他のプログラムでも使用される可能性があります．\r"
            "確実に使用されないことがわかっている場合のみ削除してください．");
  EXPECT_EQ(host_.boxes[0].caption, "ファイル削除の確認");
  EXPECT_EQ(host_.boxes[0].flags, mb::kYesNo | mb::kIconQuestion);
  // A search backwards from position 0 can match only at the start, so this tests the beginning of
  // the text without repeating the whole question.
  EXPECT_EQ(host_.boxes[1].text.rfind("C:\\WINDOWS\\SYSTEM\\KEPT.DLL\r\r", 0), 0u);
  EXPECT_EQ(host_.boxes[2].text, kCompleted);
  EXPECT_EQ(host_.boxes[2].caption, "完了");
  EXPECT_EQ(host_.boxes[2].flags, mb::kOk | mb::kIconInformation);
  EXPECT_EQ(host_.statuses, (std::vector<std::string>{kCompleted}));
  // No event means that the list of failures was not opened.
  EXPECT_TRUE(host_.events.empty());
}

// What goes wrong on the way: reported with the path and the system's text, or, for the
// registry, tried and left without a word. The run always ends with the completion box.
TEST_F(UninstallRun, FaultsAreReportedOrLeftSilentlyAndTheRunAlwaysCompletes) {
  // The expected texts come from the same function as the run's own, so the test does not depend
  // on the language or wording of the system's messages.
  const std::string text2 = setup::SystemErrorText(platform::error::kFileNotFound);
  const std::string text145 = setup::SystemErrorText(platform::error::kDirectoryNotEmpty);
  const std::string hklmEntryParent = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
  // prepare runs after the record is written and before the run, check after it. The record is
  // added to the standard header, so a case lists just what differs.
  struct Case {
    const char* title;
    std::vector<Value> record;
    std::function<void()> prepare;
    // Compared whole. Each failure is a tag and path, \r\n, the system's text and another \r\n; an
    // empty string means that nothing may be reported.
    std::string failures;
    std::function<void()> check;
  };
  const Case cases[] = {
      // What is gone already is done: nothing of it is a failure.
      {"files and a shortcut already gone",
       {{"DeleteFile", "File1", "C:\\APP\\GONE.TXT"},
        {"DeleteFile", "File2", "C:\\NOWHERE\\GONE.TXT"},
        {"DeleteShortCut", "File1", std::string(kGroup) + "Gone.lnk"}},
       [] {},
       "",
       [] { EXPECT_FALSE(Exists(std::string(kGroup) + "*.*")); }},
      {"recorded folders and the setup folder already gone",
       {{"SetupFolder", "Folder", "C:\\GONE\\"},
        {"DeleteFolder", "Folder1", "C:\\GONE\\SUB\\"},
        {"DeleteFolder", "Folder2", "C:\\NOWHERE\\DEEP\\"}},
       [] {},
       "",
       [] {}},
      // [MakeFolder] Folder1=(App): the target is removed as a recorded folder, then found gone.
      {"the setup folder recorded as one of the folders",
       {{"DeleteFolder", "Folder1", "C:\\APP\\"},
        {"DeleteFile", "File1", "C:\\APP\\VIEWER.EXE"},
        {"DeleteFile", "File2", "C:\\APP\\UNSETUP.INI"}},
       [] {
         Put("C:\\APP\\VIEWER.EXE");
         Put("C:\\APP\\UNSETUP.INI");
       },
       "",
       [] { EXPECT_FALSE(Exists("C:\\APP")); }},
      {"a file the record does not list keeps the setup folder",
       {{"DeleteFile", "File1", "C:\\APP\\VIEWER.EXE"}},
       [] {
         Put("C:\\APP\\VIEWER.EXE");
         Put("C:\\APP\\NOTES.TXT");
       },
       "<SetupFolder> C:\\APP\\\r\n" + text145 + "\r\n",
       [] { EXPECT_FALSE(Exists("C:\\APP\\VIEWER.EXE")); }},
      {"a folder refused as access denied is reported as not empty",
       {{"SetupFolder", "Folder", "D:\\"}},
       [] {},
       "<SetupFolder> D:\\\r\n" + text145 + "\r\n",
       [] {}},
      {"a recorded folder that still holds a file",
       {{"DeleteFolder", "Folder1", "C:\\APP\\DATA\\"}},
       [] {
         // One leftover file causes two failures: DATA cannot go, and so C:\APP\, which holds it,
         // cannot go either. The order of the text follows the removal, inner folder first.
         ASSERT_EQ(fs::MakeFolder("C:\\APP\\DATA"), platform::error::kSuccess);
         Put("C:\\APP\\DATA\\SAVED.DAT");
       },
       "<Folder> C:\\APP\\DATA\\\r\n" + text145 + "\r\n<SetupFolder> C:\\APP\\\r\n" + text145 +
           "\r\n",
       [] {}},
      {"a registry key that refuses: tried 99 times, never reported",
       {{"DeleteRegistry", "Key1", "(Cuser)Software\\Kaede"}},
       [] {
         MakeKey(Root::kCurrentUser, "Software\\Kaede");
         // The refusal stays in force for the whole run, so the retries have to end by their own
         // limit. Without one the run would not reach its closing box.
         sim::RefuseRegistry(Root::kCurrentUser, "Software\\Kaede", platform::error::kAccessDenied);
       },
       "",
       [] {
         // The recorded uninstall entry does not exist in this case, so it adds nothing to the 99
         // calls. Both keys, Software and Software\Kaede, are still there.
         EXPECT_EQ(sim::RegistryDeleteCalls(), 99);
         EXPECT_EQ(sim::RegistryKeys(Root::kCurrentUser).size(), 2u);
       }},
      {"root-only entries delete nothing",
       {{"DeleteRegistry", "Key1", "(Cuser)"},
        {"DeleteRegistry", "Key2", "(Class)\\"},
        {"DeleteRegistry", "Key3", "\\\\"},
        {"DeleteRegistry", "Key4", "(Local)"}},
       [] {
         // One branch under each root named by a tag. If an entry with no path were taken as the
         // root itself, a whole branch would be lost and the counts below would drop.
         MakeKey(Root::kCurrentUser, "Software\\Kaede");
         MakeKey(Root::kClassesRoot, ".txt");
         MakeKey(Root::kLocalMachine, "SOFTWARE\\Kaede");
       },
       "",
       [] {
         EXPECT_EQ(sim::RegistryKeys(Root::kCurrentUser).size(), 2u);
         EXPECT_EQ(sim::RegistryKeys(Root::kClassesRoot).size(), 1u);
         EXPECT_EQ(sim::RegistryKeys(Root::kLocalMachine).size(), 2u);
       }},
      {"a lower-case root tag is a path below the current user's root",
       {{"DeleteRegistry", "Key1", "(local)Software\\Kaede"}},
       [] {
         // Both roots hold a key that the entry could mean. Tags are matched with their exact
         // case, so "(local)" is read as part of the key's name.
         MakeKey(Root::kCurrentUser, "(local)Software\\Kaede");
         MakeKey(Root::kLocalMachine, "Software\\Kaede");
       },
       "",
       [] {
         // Kaede went from below the oddly named key, whose parent remains, and the two keys under
         // the local machine's root were not touched.
         EXPECT_EQ(sim::RegistryKeys(Root::kCurrentUser),
                   (std::vector<std::string>{"(local)Software"}));
         EXPECT_EQ(sim::RegistryKeys(Root::kLocalMachine).size(), 2u);
       }},
      {"no [UnSetupRegistryKey] Key: nothing in its place",
       {{"UnSetupRegistryKey", "Key", ""}},
       [hklmEntryParent] { MakeKey(Root::kLocalMachine, hklmEntryParent + "\\Viewer"); },
       "",
       [] {
         // Six levels lead from SOFTWARE down to Viewer, and all must remain: joining an empty
         // name to the list's path would point at the list of every installed program.
         EXPECT_EQ(sim::RegistryDeleteCalls(), 0);
         EXPECT_EQ(sim::RegistryKeys(Root::kLocalMachine).size(), 6u);
       }},
      {"an entry key outside the uninstall list is left",
       {{"UnSetupRegistryKey", "Key", "SOFTWARE"}},
       [] { MakeKey(Root::kLocalMachine, "SOFTWARE\\Kaede"); },
       "",
       [] { EXPECT_EQ(sim::RegistryKeys(Root::kLocalMachine).size(), 2u); }},
      {"the current folder cannot be set: told, and the run goes on",
       {{"DeleteFile", "File1", "C:\\APP\\VIEWER.EXE"}},
       [this] {
         // request_ is changed here because SetUp has just given it new values; a change made
         // before the loop would be lost.
         Put("C:\\APP\\VIEWER.EXE");
         request_.tempFolder = "C:\\NOWHERE\\";
       },
       "<CurrentFolder> C:\\NOWHERE\\\r\n" + text2 + "\r\n",
       [] {
         EXPECT_FALSE(Exists("C:\\APP\\VIEWER.EXE"));
         EXPECT_FALSE(Exists("C:\\APP"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // The framework has already called SetUp once for the test, so each case first takes down what
    // is there. The framework's own TearDown then ends the last case.
    TearDown();
    SetUp();
    WriteRecord(c.record);
    c.prepare();
    // Queued for every case, though only those with failures ask. An answer left over does no
    // harm, because SetUp replaces host_ before the next case.
    host_.Answer(mb::kIdNo);  // no details

    const setup::UninstallOutcome outcome = Run();

    EXPECT_EQ(outcome.failureText, c.failures);
    c.check();
    // Calling back() on an empty vector is undefined, so a run that showed no box must stop the
    // test here.
    ASSERT_FALSE(host_.boxes.empty());
    EXPECT_EQ(host_.boxes.back().caption, "完了");
    // A run without failures shows the completion box alone; any failure adds one question about
    // the details before it, however many failures there are.
    EXPECT_EQ(host_.boxes.size(), c.failures.empty() ? 1u : 2u);
  }
}

TEST_F(UninstallRun, FailuresAreOfferedAndShownUntilTheUserGoesOn) {
  // Folders stand where the files were: no file deletion removes them.
  WriteRecord(
      {{"DeleteFile", "File1", "C:\\TEMP\\A.TXT"}, {"DeleteFile", "File2", "C:\\TEMP\\B.TXT"}});
  for (const char* folder : {"C:\\TEMP\\A.TXT", "C:\\TEMP\\B.TXT"}) {
    ASSERT_EQ(fs::MakeFolder(folder), platform::error::kSuccess);
  }
  // Yes to the details question opens the list of failures, which the No in the fault table leaves
  // closed.
  host_.Answer(mb::kIdYes);

  const setup::UninstallOutcome outcome = Run();

  EXPECT_EQ(outcome.failureCount, 2);
  // The system's text ends in its own line end, which shows as an empty line after it.
  const std::string text = setup::SystemErrorText(platform::error::kAccessDenied);
  // The cut below takes two characters off the end, so the line end has to be there, or part of
  // the message would be lost.
  ASSERT_TRUE(text.ends_with("\r\n"));
  const std::string message = text.substr(0, text.size() - 2);
  // Each failure makes three lines: the tag with its path, the message and an empty one. Two
  // failures give six, and the final line end adds no seventh.
  EXPECT_EQ(host_.failureLines, (std::vector<std::string>{"<File> C:\\TEMP\\A.TXT", message, "",
                                                          "<File> C:\\TEMP\\B.TXT", message, ""}));
  EXPECT_EQ(
      host_.events,
      (std::vector<std::string>{"failures: 削除処理失敗　詳細表示 then アンセットアップ開始(&S)"}));
  // The run reports the completion even after failures, once the user has dealt with the list.
  EXPECT_EQ(host_.statuses, (std::vector<std::string>{"一部の処理に失敗しました．", kCompleted}));
  ASSERT_EQ(host_.boxes.size(), 2u);
  EXPECT_EQ(host_.boxes[0].text,
            "アンセットアップ（アンインストール）の過程で，一部の処理が失敗しました．\r"
            "詳細を表示しますか？");
  EXPECT_EQ(host_.boxes[0].caption, "警告");
  EXPECT_EQ(host_.boxes[0].flags, mb::kYesNo | mb::kIconWarning);
  EXPECT_EQ(host_.boxes[1].text, kCompleted);
  // The dialog repaints at each status sentence.
  EXPECT_EQ(host_.checks, 2);
}

TEST_F(UninstallRun, WithoutAProgramIdTheSetupFolderSectionNamesIt) {
  // The header is left out because it would write [ProgramID], which would give the name VIEWER
  // and hide the fallback being tested.
  WriteRecord({{"SetupFolder", "Folder", "C:\\APP\\"}, {"SetupFolder", "ProgramID", "OLDVIEWER"}},
              false);
  ASSERT_EQ(setup::WriteIniString("OLDVIEWER", "Folder", "C:\\APP\\", kInstalled),
            platform::error::kSuccess);
  // A section named VIEWER that must stay: it would go if the run took the usual ID instead of the
  // one in the record.
  ASSERT_EQ(setup::WriteIniString("VIEWER", "Folder", "D:\\V\\", kInstalled),
            platform::error::kSuccess);

  EXPECT_EQ(Run().programId, "OLDVIEWER");
  EXPECT_EQ(setup::ReadIniString("OLDVIEWER", "Folder", "(gone)", kInstalled), "(gone)");
  EXPECT_EQ(setup::ReadIniString("VIEWER", "Folder", "(gone)", kInstalled), "D:\\V\\");
}

TEST_F(UninstallRun, AnEmptyRecordEndsWithTheCompletionBoxAlone) {
  // The file exists but holds a single letter and no section, so each lookup in it finds nothing.
  // The keys made next would show a deletion that no record asked for.
  Put(kRecord);
  MakeKey(Root::kCurrentUser, "Software\\Kaede");
  MakeKey(Root::kLocalMachine, kEntry);  // with no [UnSetupRegistryKey], nothing names it

  const setup::UninstallOutcome outcome = Run();

  EXPECT_EQ(outcome.programId, "");
  EXPECT_EQ(outcome.failureCount, 0);
  EXPECT_EQ(sim::RegistryDeleteCalls(), 0);
  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_EQ(host_.boxes[0].caption, "完了");
}

// An install in C:\KAEDE\VIEWER\, whose level C:\KAEDE\ the install made, with its program in a
// folder of its own and the record beside it: for the files that another program holds open.
class FilesInUse : public UninstallRun {
 protected:
  static constexpr char kProgram[] = "C:\\KAEDE\\VIEWER\\BIN\\VIEWER.EXE";
  static constexpr char kOriginal[] = "C:\\KAEDE\\VIEWER\\UNSETUP.INI";

  // The base fixture goes first, since it resets host_ and request_ and makes the drives. The
  // changes to recordPath and the start of the log would be lost if they came before it.
  void SetUp() override {
    UninstallRun::SetUp();
    request_.recordPath = kOriginal;
    for (const char* folder : {"C:\\KAEDE\\VIEWER\\BIN\\", "C:\\KAEDE\\VIEWER\\DATA\\"}) {
      ASSERT_EQ(setup::ForceFolders(folder), platform::error::kSuccess);
    }
    for (const char* file : {kProgram, "C:\\KAEDE\\VIEWER\\README.TXT", kOriginal}) Put(file);
    Put(std::string(kGroup) + "Viewer.lnk");
    MakeKey(Root::kLocalMachine, kEntry, "DisplayName", "Viewer");
    MakeKey(Root::kCurrentUser, "Software\\Kaede\\Viewer");
    ASSERT_EQ(setup::WriteIniString("VIEWER", "Folder", "C:\\KAEDE\\VIEWER\\", kInstalled),
              platform::error::kSuccess);
    // The Folder given here replaces the header's C:\APP\. The record lists itself as File3, so a
    // finished run removes it with the rest, and an unfinished one has to keep that line for
    // later.
    WriteRecord({
        {"Title", "UnSetup", "ビューアの削除"},
        {"SetupFolder", "Folder", "C:\\KAEDE\\VIEWER\\"},
        {"SetupFolder", "Parent1", "C:\\KAEDE\\"},
        {"DeleteFolder", "Folder1", "C:\\KAEDE\\VIEWER\\BIN\\"},
        {"DeleteFolder", "Folder2", "C:\\KAEDE\\VIEWER\\DATA\\"},
        {"DeleteFile", "File1", std::string(kProgram) + ",/R"},
        {"DeleteFile", "File2", "C:\\KAEDE\\VIEWER\\README.TXT"},
        {"DeleteFile", "File3", kOriginal},
        {"DeleteShortCut", "File1", std::string(kGroup) + "Viewer.lnk"},
        {"DeleteRegistry", "Key1", "(Cuser)Software\\Kaede\\Viewer"},
    });
    // The log is kept in C:\TEMP because it has to outlive the setup folder, and it is started
    // last because SetUp of the base class replaces host_.
    ASSERT_TRUE(host_.log.Start("C:\\TEMP\\RUN.LOG").Ok());
  }

  static std::string Log() {
    std::string text;
    return fs::ReadAll("C:\\TEMP\\RUN.LOG", text).Ok() ? text : "(none)";
  }
  // The system's entry and the installed section are what lead back to the record. Both must go
  // when nothing is left to do, and both must stay while a later run is needed.
  static bool EntryListed() { return platform::registry::KeyExists(Root::kLocalMachine, kEntry); }
  static std::string InstalledFolder() {
    return setup::ReadIniString("VIEWER", "Folder", "(gone)", kInstalled);
  }
  // The record from its third section on: the first two are the warning and the title.
  static std::string RecordBody() {
    std::string bytes;
    if (fs::ReadAll(kOriginal, bytes).Failed()) return "(none)";
    // The record is stored in Shift_JIS, while the strings in this source are UTF-8, so it is
    // converted before the comparison.
    const std::string text = platform::text::SjisToUtf8(bytes);
    const std::size_t body = text.find("[SetupFolder]");
    // Without the section the whole text is returned, so that a failed comparison shows what was
    // really written.
    return body == std::string::npos ? text : text.substr(body);
  }
};

TEST_F(FilesInUse, AFileHeldOpenGoesAtTheRestartWithTheFoldersThatStayForIt) {
  sim::HoldOpen(kProgram);

  const setup::UninstallOutcome outcome = Run();

  // The file, then each folder that holds nothing else, inner ones first, up to the made parent.
  const std::vector<std::string> expected = {kProgram, "C:\\KAEDE\\VIEWER\\BIN",
                                             "C:\\KAEDE\\VIEWER", "C:\\KAEDE"};
  // The order is kept because it matters: a folder can be removed at the restart only if what it
  // holds was removed before it. An empty target means delete, not move.
  std::vector<std::string> handedOver;
  for (const sim::RestartOperation& operation : sim::RestartOperations()) {
    EXPECT_EQ(operation.target, "") << operation.source;
    handedOver.push_back(operation.source);
  }
  EXPECT_EQ(handedOver, expected);
  EXPECT_EQ(outcome.failureText, "");
  // A file handed over to the restart is not a failure: the failure text stays empty, and the exit
  // code asks for the restart instead.
  EXPECT_TRUE(outcome.restartNeeded);
  EXPECT_EQ(setup::ExitCodeOf(outcome.Result()), setup::ExitCode::kRestartNeeded);
  EXPECT_EQ(host_.questions, std::vector<QuestionKind>{QuestionKind::kRestartFinishesUninstall});
  EXPECT_NE(Log().find("file deleted at the next restart: C:\\KAEDE\\VIEWER\\BIN\\VIEWER.EXE"),
            std::string::npos)
      << Log();
  // Nothing is left to do but the restart: what points at the record goes with it.
  EXPECT_FALSE(fs::FileExists(kOriginal));
  EXPECT_FALSE(Exists("C:\\KAEDE\\VIEWER\\README.TXT"));
  // DATA holds nothing that is in use, so it goes at once and is not among the operations handed
  // over.
  EXPECT_FALSE(Exists("C:\\KAEDE\\VIEWER\\DATA"));
  EXPECT_FALSE(EntryListed());
  EXPECT_EQ(InstalledFolder(), "(gone)");

  // Carrying out the queue in its order empties BIN, then VIEWER, then C:\KAEDE, so the whole tree
  // goes.
  sim::Restart();
  EXPECT_FALSE(Exists("C:\\KAEDE"));
  EXPECT_TRUE(sim::RestartOperations().empty());
}

TEST_F(FilesInUse, WhatTheRestartWillNotTakeStaysInTheRecordUntilALaterRunFinishes) {
  sim::HoldOpen(kProgram);
  // With the file in use and the restart closed to it as well, there is no way left to remove it
  // in this run.
  sim::RefuseRestartOperations(true);
  host_.Answer(mb::kIdNo);  // no details

  const setup::UninstallOutcome outcome = Run();

  const std::string inUse = setup::SystemErrorText(platform::error::kSharingViolation);
  const std::string notEmpty = setup::SystemErrorText(platform::error::kDirectoryNotEmpty);
  EXPECT_EQ(outcome.failureText, std::string("<File> ") + kProgram + "\r\n" + inUse +
                                     "\r\n<Folder> C:\\KAEDE\\VIEWER\\BIN\\\r\n" + notEmpty +
                                     "\r\n<SetupFolder> C:\\KAEDE\\VIEWER\\\r\n" + notEmpty +
                                     "\r\n");
  EXPECT_TRUE(outcome.unfinished);
  EXPECT_EQ(setup::ExitCodeOf(outcome.Result()), setup::ExitCode::kFailed);
  // The closing notice says that the uninstall is unfinished, in place of the completed one, after
  // the question about the details.
  EXPECT_EQ(host_.questions, (std::vector<QuestionKind>{QuestionKind::kShowUninstallFailures,
                                                        QuestionKind::kUninstallUnfinished}));
  EXPECT_TRUE(sim::RestartOperations().empty());
  // Everything else went; the entry and the section still point at the record, which holds
  // exactly what stays (and itself), so that the same command finishes the uninstall.
  EXPECT_FALSE(Exists("C:\\KAEDE\\VIEWER\\README.TXT"));
  EXPECT_FALSE(Exists(std::string(kGroup) + "Viewer.lnk"));
  EXPECT_FALSE(platform::registry::KeyExists(Root::kCurrentUser, "Software\\Kaede\\Viewer"));
  EXPECT_TRUE(EntryListed());
  EXPECT_EQ(InstalledFolder(), "C:\\KAEDE\\VIEWER\\");
  // Finished items are dropped and the rest numbered again without gaps: README.TXT was File2, so
  // the record itself moves from File3 to File2. The program keeps its /R. DATA, the shortcut and
  // the registry key are done and gone from the text, while Parent1 stays for the later run.
  EXPECT_EQ(RecordBody(),
            "[SetupFolder]\r\nFolder=C:\\KAEDE\\VIEWER\\\r\nParent1=C:\\KAEDE\\\r\n"
            "[ProgramID]\r\nID=VIEWER\r\n"
            "[DeleteFolder]\r\nFolder1=C:\\KAEDE\\VIEWER\\BIN\\\r\n"
            "[DeleteFile]\r\nFile1=C:\\KAEDE\\VIEWER\\BIN\\VIEWER.EXE,/R\r\n"
            "File2=C:\\KAEDE\\VIEWER\\UNSETUP.INI\r\n"
            "[UnSetupRegistryKey]\r\nKey=" +
                std::string(kEntry) + "\r\n");
  // RecordBody leaves the title out, so it is read here through the script reader, which also
  // shows that the file written back can be read as a record.
  const setup::ScriptReader kept = setup::ScriptFileReader(kOriginal);
  EXPECT_EQ(kept("Title", "UnSetup"), "ビューアの削除");

  // Later, the program closed: the same uninstall from the record written back.
  sim::LetGo(kProgram);
  sim::RefuseRestartOperations(false);
  // The run reads the working copy, so the shortened record has to be copied there first.
  // Otherwise the second run would work from the full first record.
  ASSERT_EQ(fs::CopyOneFile(kOriginal, kRecord, false), platform::error::kSuccess);
  // A new host drops the questions of the first run, so the list checked below belongs to the
  // second alone.
  host_ = run_test::FakeHost{};

  const setup::UninstallOutcome again = Run();

  EXPECT_EQ(again.failureText, "");
  EXPECT_EQ(setup::ExitCodeOf(again.Result()), setup::ExitCode::kSuccess);
  EXPECT_EQ(host_.questions, std::vector<QuestionKind>{QuestionKind::kUninstallCompleted});
  EXPECT_FALSE(Exists("C:\\KAEDE"));
  EXPECT_FALSE(EntryListed());
  EXPECT_EQ(InstalledFolder(), "(gone)");
}

// The levels above the setup folder that the install made go when nothing else is in them; a
// level it did not make is never touched, and one that holds something else is no failure.
TEST_F(UninstallRun, TheParentsTheInstallMadeGoWhenEmptyAndNoOtherFolderDoes) {
  struct Case {
    const char* title;
    std::vector<Value> parents;  // outermost first, as the install records them
    std::function<void()> prepare;
    // Paths that must be missing after the run; kept holds those that must still be there.
    std::vector<const char*> gone;
    std::vector<const char*> kept;
  };
  // An empty C:\X stays in the first and last rows because no Parent entry names it. The second
  // row records X before Y, yet Y goes, so removal starts from the innermost. The third row
  // deletes the tree, setup folder included, from the host's disk before the run. In the last row,
  // only C:\X\Y is a level above the setup folder that may go, and it counts even without its
  // closing backslash.
  const Case cases[] = {
      {"the level made is removed, the one that was there before stays",
       {{"SetupFolder", "Parent1", "C:\\X\\Y\\"}},
       [] {},
       {"C:\\X\\Y"},
       {"C:\\X"}},
      {"a made level that holds something else stays",
       {{"SetupFolder", "Parent1", "C:\\X\\"}, {"SetupFolder", "Parent2", "C:\\X\\Y\\"}},
       [] { Put("C:\\X\\NOTES.TXT"); },
       {"C:\\X\\Y"},
       {"C:\\X\\NOTES.TXT"}},
      {"made levels already gone",
       {{"SetupFolder", "Parent1", "C:\\X\\"}, {"SetupFolder", "Parent2", "C:\\X\\Y\\"}},
       [this] { std::filesystem::remove_all(Host("X")); },
       {"C:\\X"},
       {}},
      {"a level that is not above the setup folder is never removed",
       {{"SetupFolder", "Parent1", "C:\\EMPTY\\"},
        {"SetupFolder", "Parent2", "C:\\X\\Y\\APP\\"},
        {"SetupFolder", "Parent3", "C:\\X\\Y"},
        {"SetupFolder", "Parent4", "C:\\"}},
       [] { ASSERT_EQ(fs::MakeFolder("C:\\EMPTY"), platform::error::kSuccess); },
       {"C:\\X\\Y"},
       {"C:\\EMPTY", "C:\\X"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TearDown();
    SetUp();
    // Built again for each case, because the run before has removed the setup folder and some of
    // the levels above it.
    ASSERT_EQ(setup::ForceFolders("C:\\X\\Y\\APP\\"), platform::error::kSuccess);
    Put("C:\\X\\Y\\APP\\VIEWER.EXE");
    std::vector<Value> record = {{"SetupFolder", "Folder", "C:\\X\\Y\\APP\\"},
                                 {"DeleteFile", "File1", "C:\\X\\Y\\APP\\VIEWER.EXE"}};
    record.insert(record.end(), c.parents.begin(), c.parents.end());
    WriteRecord(record);
    c.prepare();

    const setup::UninstallOutcome outcome = Run();

    EXPECT_EQ(outcome.failureText, "");
    // The plain completion as the single question shows that a parent left in place is not counted
    // as a failure.
    EXPECT_EQ(host_.questions, std::vector<QuestionKind>{QuestionKind::kUninstallCompleted});
    for (const char* path : c.gone) EXPECT_FALSE(Exists(path)) << path;
    for (const char* path : c.kept) EXPECT_TRUE(Exists(path)) << path;
  }
}

}  // namespace

namespace {

// A record names its keys and system files as the setup program of its width saw them. The
// uninstaller of the other width changes nothing and sends the user to the right one; a record
// of the same width, or of no recorded width (written before widths were recorded), is removed.
TEST_F(UninstallRun, ARecordOfTheOtherWidthIsLeftToItsOwnUninstaller) {
  struct Case {
    // The width the running uninstaller is given, set through the simulated machine rather than by
    // how the test was built.
    int programBits;
    const char* recordedBits;  // nullptr: the record has no [SetupProgram]
    const char* sentTo;        // nullptr: the run removes the install
  };
  // The refused rows name the uninstaller of the record's width, not of the running one: a 32-bit
  // run that meets a record of 64 sends the user to UNKAED64.EXE.
  const Case cases[] = {
      {32, "64", "C:\\WINDOWS\\UNKAED64.EXE"},
      {64, "32", "C:\\WINDOWS\\UNKAEDE.EXE"},
      {32, "32", nullptr},
      {64, "64", nullptr},
      {32, nullptr, nullptr},
      {64, nullptr, nullptr},
      {64, "16", nullptr},  // no width we know: as a record without one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.programBits) + " bits, record " +
                 (c.recordedBits ? c.recordedBits : "without a width"));
    sim::MachineSetup machine;
    machine.programBits = c.programBits;
    sim::SetMachine(machine);
    (void)fs::DeleteOneFile(kRecord);
    host_ = run_test::FakeHost{};
    // Made anew in each case, since a case that removes the install deletes the file and both
    // keys. The file would otherwise be missing when a refusal has to show that it stays.
    Put("C:\\WINDOWS\\SYSTEM\\SHARED.DLL");
    MakeKey(Root::kLocalMachine, kEntry, "DisplayName", "Viewer");
    MakeKey(Root::kLocalMachine, "SOFTWARE\\Kaede\\Viewer");
    WriteRecord({{"DeleteFile", "File1", "C:\\WINDOWS\\SYSTEM\\SHARED.DLL,/F"},
                 {"DeleteRegistry", "Key1", "(Local)SOFTWARE\\Kaede\\Viewer"}});
    // Added without the header, which the call before has written. The old record was deleted at
    // the start of the case because writing adds to an existing file, and the width of an earlier
    // row would otherwise remain for a row without one.
    if (c.recordedBits) WriteRecord({{"SetupProgram", "Bits", c.recordedBits}}, false);

    const setup::UninstallOutcome outcome = Run();
    const bool refused = c.sentTo != nullptr;
    EXPECT_EQ(outcome.refused, refused);
    // The file, the key and the entry share one expectation: still there exactly when the run
    // refused. The /F option lets a run that removes the install delete the DLL in the system
    // folder without a question.
    EXPECT_EQ(Exists("C:\\WINDOWS\\SYSTEM\\SHARED.DLL"), refused);
    EXPECT_EQ(platform::registry::KeyExists(Root::kLocalMachine, "SOFTWARE\\Kaede\\Viewer"),
              refused);
    EXPECT_EQ(platform::registry::KeyExists(Root::kLocalMachine, kEntry), refused);
    if (refused) {
      EXPECT_EQ(setup::ExitCodeOf(outcome.Result()), setup::ExitCode::kFailed);
      EXPECT_EQ(host_.questions, std::vector<QuestionKind>{QuestionKind::kRecordOfOtherWidth});
      ASSERT_EQ(host_.boxes.size(), 1u);
      // The box must name both the recorded width, such as "64ビット版", and the path of the
      // uninstaller to use.
      EXPECT_NE(host_.boxes[0].text.find(std::string(c.recordedBits) + "ビット版"),
                std::string::npos)
          << host_.boxes[0].text;
      EXPECT_NE(host_.boxes[0].text.find(c.sentTo), std::string::npos) << host_.boxes[0].text;
      EXPECT_EQ(host_.statuses, std::vector<std::string>{"アンセットアップは完了していません．"});
    } else {
      EXPECT_EQ(setup::ExitCodeOf(outcome.Result()), setup::ExitCode::kSuccess);
    }
  }
}

// The log says what became of each key: "deleted" only for a key that was there and went.
TEST_F(UninstallRun, TheLogTellsWhichKeysWentAndWhichWereNotThere) {
  ASSERT_TRUE(host_.log.Start("C:\\TEMP\\RUN.LOG").Ok());
  MakeKey(Root::kCurrentUser, "Software\\Kaede\\Viewer");
  // Of these, only the Viewer key exists. Gone and .vwr were not created, and neither was the
  // uninstall entry that the header records, so each gets a line of its own kind in the log.
  WriteRecord({{"DeleteRegistry", "Key1", "(Cuser)Software\\Kaede\\Viewer"},
               {"DeleteRegistry", "Key2", "(Cuser)Software\\Kaede\\Gone"},
               {"RestoreRelate", "Key1", "vwr,"}});
  (void)Run();
  std::string log;
  ASSERT_TRUE(fs::ReadAll("C:\\TEMP\\RUN.LOG", log).Ok());
  for (const std::string& line :
       std::vector<std::string>{"registry key deleted: (Cuser)Software\\Kaede\\Viewer",
                                "registry key not found: (Cuser)Software\\Kaede\\Gone",
                                "association left (it is no longer ours): vwr,",
                                std::string("uninstall entry not found: ") + kEntry}) {
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  }
  // The entry was not there, so a line saying that it was deleted would be false even though the
  // run completed.
  EXPECT_EQ(log.find("uninstall entry deleted"), std::string::npos) << log;
}

}  // namespace
