// The uninstall run on a simulated machine that an install has left behind: what goes, what
// stays, what is reported, and that the run always reaches its completion box.

#include "setup/uninstall/uninstall_run.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/files/file_system.h"
#include "platform/files/private_profile.h"
#include "platform/files/whole_file.h"
#include "platform/sim/registry.h"
#include "platform/sim/shell.h"
#include "platform/system/registry.h"
#include "setup/util/fileutil.h"
#include "setup/util/ini_file.h"
#include "tests/native/platform/sim_drives_fixture.h"
#include "tests/native/setup/install/fake_host.h"

namespace {

namespace fs = platform::fs;
namespace mb = platform::mb;
namespace sim = platform::sim;
using platform::registry::Root;

constexpr char kRecord[] = "C:\\TEMP\\UNSETUP.INI";
constexpr char kInstalled[] = "C:\\WINDOWS\\KAEDE07.INI";
constexpr char kEntry[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Viewer";
constexpr char kGroup[] = "C:\\WINDOWS\\Start Menu\\Programs\\Viewer\\";
constexpr char kStartUp[] = "C:\\WINDOWS\\Start Menu\\Programs\\StartUp\\";
constexpr char kDesktop[] = "C:\\WINDOWS\\Desktop\\";
constexpr char kCompleted[] = "アンセットアップを完了しました．";

struct Value {
  const char* section;
  const char* key;
  std::string value;
};

class UninstallRun : public SimDrives {
 protected:
  void SetUp() override {
    SimDrives::SetUp();
    host_ = run_test::FakeHost{};
    sim::ClearRegistry();
    sim::ResetShell();
    for (const char* folder : {"C:\\TEMP\\", "C:\\APP\\", "C:\\WINDOWS\\SYSTEM\\", kGroup, kStartUp,
                               kDesktop, "C:\\WINDOWS\\SendTo\\"}) {
      ASSERT_EQ(setup::ForceFolders(folder), platform::error::kSuccess) << folder;
    }
    request_ = {kRecord, "C:\\TEMP\\", "C:\\WINDOWS\\", "C:\\WINDOWS\\SYSTEM\\"};
  }
  void TearDown() override {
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
  static void Put(const std::string& path) {
    ASSERT_EQ(fs::WriteAll(path, "x"), platform::error::kSuccess) << path;
  }
  static void MakeKey(Root root, const std::string& path, const std::string& name = "",
                      const std::string& value = "") {
    platform::registry::Key key;
    ASSERT_EQ(platform::registry::Key::Create(root, path, key), platform::error::kSuccess);
    if (!value.empty()) {
      ASSERT_EQ(key.SetString(name, value), platform::error::kSuccess);
    }
  }
  static std::string DefaultOf(const std::string& path) {
    const auto value = sim::ReadRegistryValue(Root::kClassesRoot, path, "");
    return value ? value->text : "(none)";
  }
  static bool Exists(const std::string& path) { return fs::FileSearch(path).Found(); }

  setup::UninstallOutcome Run() { return setup::RunUninstall(request_, host_); }

  setup::UninstallRequest request_;
  run_test::FakeHost host_;
};

TEST_F(UninstallRun, AnInstallIsRemovedWithWhatItSharesAndWhatItChangedGivenBack) {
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
  MakeKey(Root::kCurrentUser, "Software\\Kaede\\Viewer\\Settings", "Size", "3");
  MakeKey(Root::kCurrentUser, "Software\\Kaede\\Other");
  MakeKey(Root::kLocalMachine, "SOFTWARE\\Kaede\\Viewer");
  MakeKey(Root::kLocalMachine, kEntry, "DisplayName", "Viewer");
  MakeKey(Root::kLocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other");
  MakeKey(Root::kClassesRoot, ".vwr", "", "vwr_auto_file");
  MakeKey(Root::kClassesRoot, ".vw2", "", "vw2_auto_file");
  ASSERT_EQ(setup::WriteIniString("VIEWER", "Folder", "C:\\APP\\", kInstalled),
            platform::error::kSuccess);
  ASSERT_EQ(setup::WriteIniString("OTHER", "Folder", "D:\\OTHER\\", kInstalled),
            platform::error::kSuccess);
  // Started from the setup folder: the run must leave it to remove it.
  ASSERT_EQ(fs::SetCurrentFolder("C:\\APP"), platform::error::kSuccess);
  host_.Answer(mb::kIdYes);
  host_.Answer(mb::kIdNo);

  const setup::UninstallOutcome outcome = Run();

  EXPECT_EQ(outcome.programId, "VIEWER");
  EXPECT_EQ(outcome.failureText, "");
  EXPECT_EQ(outcome.failureCount, 0);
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
  EXPECT_EQ(sim::RegistryKeys(Root::kCurrentUser),
            (std::vector<std::string>{"Software", "Software\\Kaede", "Software\\Kaede\\Other"}));
  EXPECT_EQ(sim::RegistryKeys(Root::kLocalMachine),
            (std::vector<std::string>{
                "SOFTWARE", "SOFTWARE\\Kaede", "SOFTWARE\\Microsoft",
                "SOFTWARE\\Microsoft\\Windows", "SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
                "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
                "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other"}));
  EXPECT_EQ(sim::RegistryKeys(Root::kClassesRoot), (std::vector<std::string>{".vwr"}));
  EXPECT_EQ(DefaultOf(".vwr"), "oldtype");
  EXPECT_EQ(setup::ReadIniString("VIEWER", "Folder", "(gone)", kInstalled), "(gone)");
  EXPECT_EQ(setup::ReadIniString("OTHER", "Folder", "(gone)", kInstalled), "D:\\OTHER\\");
  EXPECT_EQ(fs::CurrentFolder(), "C:\\TEMP");

  // Two questions for the /C files, in table order, then the completion box alone.
  ASSERT_EQ(host_.boxes.size(), 3u);
  EXPECT_EQ(host_.boxes[0].text,
            "C:\\WINDOWS\\SYSTEM\\ASKED.DLL\r\rこのファイルを削除してもよろしいですか？\r\r"
            "<<　注意　>>\rDLL・OCXなどは他のプログラムでも使用される可能性があります．\r"
            "確実に使用されないことがわかっている場合のみ削除してください．");
  EXPECT_EQ(host_.boxes[0].caption, "ファイル削除の確認");
  EXPECT_EQ(host_.boxes[0].flags, mb::kYesNo | mb::kIconQuestion);
  EXPECT_EQ(host_.boxes[1].text.rfind("C:\\WINDOWS\\SYSTEM\\KEPT.DLL\r\r", 0), 0u);
  EXPECT_EQ(host_.boxes[2].text, kCompleted);
  EXPECT_EQ(host_.boxes[2].caption, "完了");
  EXPECT_EQ(host_.boxes[2].flags, mb::kOk | mb::kIconInformation);
  EXPECT_EQ(host_.statuses, (std::vector<std::string>{kCompleted}));
  EXPECT_TRUE(host_.events.empty());
}

// What goes wrong on the way: reported with the path and the system's text, or, for the
// registry, tried and left without a word. The run always ends with the completion box.
TEST_F(UninstallRun, FaultsAreReportedOrLeftSilentlyAndTheRunAlwaysCompletes) {
  const std::string text2 = setup::SystemErrorText(platform::error::kFileNotFound);
  const std::string text145 = setup::SystemErrorText(platform::error::kDirectoryNotEmpty);
  const std::string hklmEntryParent = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
  struct Case {
    const char* title;
    std::vector<Value> record;
    std::function<void()> prepare;
    std::string failures;
    std::function<void()> check;
  };
  const Case cases[] = {
      {"files and a shortcut already gone",
       {{"DeleteFile", "File1", "C:\\APP\\GONE.TXT"},
        {"DeleteShortCut", "File1", std::string(kGroup) + "Gone.lnk"}},
       [] {},
       "<File> C:\\APP\\GONE.TXT\r\n" + text2 + "\r\n<ShortCut> " + kGroup + "Gone.lnk\r\n" +
           text2 + "\r\n",
       [] { EXPECT_FALSE(Exists(std::string(kGroup) + "*.*")); }},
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
         sim::RefuseRegistry(Root::kCurrentUser, "Software\\Kaede", platform::error::kAccessDenied);
       },
       "",
       [] {
         EXPECT_EQ(sim::RegistryDeleteCalls(), 99);
         EXPECT_EQ(sim::RegistryKeys(Root::kCurrentUser).size(), 2u);
       }},
      {"root-only entries delete nothing",
       {{"DeleteRegistry", "Key1", "(Cuser)"},
        {"DeleteRegistry", "Key2", "(Class)\\"},
        {"DeleteRegistry", "Key3", "\\\\"},
        {"DeleteRegistry", "Key4", "(Local)"}},
       [] {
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
         MakeKey(Root::kCurrentUser, "(local)Software\\Kaede");
         MakeKey(Root::kLocalMachine, "Software\\Kaede");
       },
       "",
       [] {
         EXPECT_EQ(sim::RegistryKeys(Root::kCurrentUser),
                   (std::vector<std::string>{"(local)Software"}));
         EXPECT_EQ(sim::RegistryKeys(Root::kLocalMachine).size(), 2u);
       }},
      {"no [UnSetupRegistryKey] Key: nothing in its place",
       {{"UnSetupRegistryKey", "Key", ""}},
       [hklmEntryParent] { MakeKey(Root::kLocalMachine, hklmEntryParent + "\\Viewer"); },
       "",
       [] {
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
    TearDown();
    SetUp();
    WriteRecord(c.record);
    c.prepare();
    host_.Answer(mb::kIdNo);  // no details

    const setup::UninstallOutcome outcome = Run();

    EXPECT_EQ(outcome.failureText, c.failures);
    c.check();
    ASSERT_FALSE(host_.boxes.empty());
    EXPECT_EQ(host_.boxes.back().caption, "完了");
    EXPECT_EQ(host_.boxes.size(), c.failures.empty() ? 1u : 2u);
  }
}

TEST_F(UninstallRun, FailuresAreOfferedAndShownUntilTheUserGoesOn) {
  WriteRecord(
      {{"DeleteFile", "File1", "C:\\APP\\A.TXT"}, {"DeleteFile", "File2", "C:\\APP\\B.TXT"}});
  host_.Answer(mb::kIdYes);

  const setup::UninstallOutcome outcome = Run();

  EXPECT_EQ(outcome.failureCount, 2);
  // The system's text ends in its own line end, which shows as an empty line after it.
  const std::string text = setup::SystemErrorText(platform::error::kFileNotFound);
  ASSERT_TRUE(text.ends_with("\r\n"));
  const std::string message = text.substr(0, text.size() - 2);
  EXPECT_EQ(host_.failureLines, (std::vector<std::string>{"<File> C:\\APP\\A.TXT", message, "",
                                                          "<File> C:\\APP\\B.TXT", message, ""}));
  EXPECT_EQ(
      host_.events,
      (std::vector<std::string>{"failures: 削除処理失敗　詳細表示 then アンセットアップ開始(&S)"}));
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
  WriteRecord({{"SetupFolder", "Folder", "C:\\APP\\"}, {"SetupFolder", "ProgramID", "OLDVIEWER"}},
              false);
  ASSERT_EQ(setup::WriteIniString("OLDVIEWER", "Folder", "C:\\APP\\", kInstalled),
            platform::error::kSuccess);
  ASSERT_EQ(setup::WriteIniString("VIEWER", "Folder", "D:\\V\\", kInstalled),
            platform::error::kSuccess);

  EXPECT_EQ(Run().programId, "OLDVIEWER");
  EXPECT_EQ(setup::ReadIniString("OLDVIEWER", "Folder", "(gone)", kInstalled), "(gone)");
  EXPECT_EQ(setup::ReadIniString("VIEWER", "Folder", "(gone)", kInstalled), "D:\\V\\");
}

TEST_F(UninstallRun, AnEmptyRecordEndsWithTheCompletionBoxAlone) {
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

}  // namespace
