// The install run's phases after the files, on the simulated machine: shortcuts, registry
// values, associations, the uninstall information and the completion.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/core/text.h"
#include "platform/files/file_system.h"
#include "platform/files/whole_file.h"
#include "platform/sim/file_faults.h"
#include "platform/sim/machine.h"
#include "platform/sim/registry.h"
#include "platform/sim/shell.h"
#include "platform/system/registry.h"
#include "setup/install/completion_phase.h"
#include "setup/install/record_phase.h"
#include "setup/install/registry_phase.h"
#include "setup/install/relate_phase.h"
#include "setup/install/shortcut_phase.h"
#include "setup/util/ini_file.h"
#include "tests/native/platform/sim_drives_fixture.h"
#include "tests/native/setup/install/fake_host.h"

namespace {

namespace fs = platform::fs;
namespace mb = platform::mb;
using platform::registry::Root;
using platform::sim::ReadRegistryValue;
using setup::PhaseEnd;

// Rebuilds the simulated drives, registry and shell for each test and gives run_ fixed folders, so
// that a plan text such as (App)VIEWER.EXE has a predictable path. A test hands a plan to one
// phase together with run_ and host_. It then looks at what reached the simulated machine, at the
// failures and undo lists collected in run_, and at the boxes, statuses and events kept by host_.
class LatePhases : public SimDrives {
 protected:
  void SetUp() override {
    SimDrives::SetUp();
    // Parents stand before their children because MakeFolder makes one level at a time and fails
    // when the level above is missing.
    for (const char* folder :
         {"C:\\WINDOWS", "C:\\WINDOWS\\Desktop", "C:\\WINDOWS\\Start Menu",
          "C:\\WINDOWS\\Start Menu\\Programs", "C:\\WINDOWS\\SendTo",
          "C:\\WINDOWS\\Start Menu\\Programs\\StartUp", "C:\\TEMP", "C:\\APP", "C:\\DISK"}) {
      ASSERT_EQ(fs::MakeFolder(folder), platform::error::kSuccess);
    }
    // The registry and the shell live outside the fixture object, so they are emptied here and
    // again in TearDown; otherwise keys and links of one test would show up in the next.
    platform::sim::ClearRegistry();
    platform::sim::ResetShell();
    // The target and the temporary folder end with a backslash while the Windows, system and
    // program folders do not. The expected paths rely on these forms.
    run_.folders.target = "C:\\APP\\";
    run_.folders.windows = "C:\\WINDOWS";
    run_.folders.system = "C:\\WINDOWS\\SYSTEM";
    run_.folders.temp = "C:\\TEMP\\";
    run_.folders.programFiles = "C:\\Program Files";
    run_.setupSpeed = 1;
    // The completion tests run without writing a record first. With false here, CompleteInstall
    // would end with a warning instead of the plain completion box.
    run_.recordWritten = true;
  }
  void TearDown() override {
    platform::sim::ClearRegistry();
    platform::sim::ResetShell();
    platform::sim::SetMachine({});
    // The base fixture is taken down last, in the reverse order of SetUp.
    SimDrives::TearDown();
  }
  static void Put(const std::string& path, const std::string& bytes) {
    // A failed ASSERT leaves just this helper, not the calling test, which would then go on
    // without the file.
    ASSERT_EQ(fs::WriteAll(path, bytes), platform::error::kSuccess);
  }
  static std::string Default(const std::string& path) {
    // The empty name reads the key's default value. The "(none)" text keeps a value that is absent
    // apart from one that is there but empty.
    const auto value = ReadRegistryValue(Root::kClassesRoot, path, "");
    return value ? value->text : "(none)";
  }

  setup::InstallRun run_;
  run_test::FakeHost host_;
};

TEST_F(LatePhases, ShortcutsGoToTheirPlacesWithTheirWorkingFolders) {
  Put("C:\\APP\\VIEWER.EXE", "exe");
  ASSERT_EQ(fs::MakeFolder("C:\\APP\\DATA"), platform::error::kSuccess);
  // The target is the first field; the second holds the place, the link name and, after a comma,
  // an optional working folder. DATA exists and is used, while NONE does not and falls back to the
  // target's folder C:\APP\. The text "Default" has no place mark: its link goes to Programs and
  // is named after the target file, VIEWER.EXE.lnk.
  const std::vector<setup::ShortcutEntry> plan = {
      {"(App)VIEWER.EXE", "(Dsk)Viewer"},
      {"(App)VIEWER.EXE", "(Sta)Viewer\\Viewer"},
      {"(App)VIEWER.EXE", "(Sup)Viewer,(App)DATA"},
      {"(App)VIEWER.EXE", "(Sen)Viewer,(App)NONE"},
      {"(App)VIEWER.EXE", "Default"},
      {"(App)VIEWER.EXE", "(Dsk)Viewer"},  // the same link again: recorded once
  };
  EXPECT_EQ(setup::MakePlanShortcuts(plan, run_, host_), PhaseEnd::kDone);
  const struct {
    const char* link;
    const char* working;
  } made[] = {
      {"C:\\WINDOWS\\Desktop\\Viewer.lnk", "C:\\APP\\"},
      {"C:\\WINDOWS\\Start Menu\\Programs\\Viewer\\Viewer.lnk", "C:\\APP\\"},
      {"C:\\WINDOWS\\Start Menu\\Programs\\StartUp\\Viewer.lnk", "C:\\APP\\DATA\\"},
      {"C:\\WINDOWS\\SendTo\\Viewer.lnk", "C:\\APP\\"},  // a working folder that is not there
      {"C:\\WINDOWS\\Start Menu\\Programs\\VIEWER.EXE.lnk", "C:\\APP\\"},
  };
  // The links are recorded in plan order, so the link at index i must also stand in slot i.
  for (std::size_t i = 0; i < std::size(made); ++i) {
    SCOPED_TRACE(made[i].link);
    const auto link = platform::sim::ReadLink(made[i].link);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->target, "C:\\APP\\VIEWER.EXE");
    EXPECT_EQ(link->workingFolder, made[i].working);
    EXPECT_EQ(run_.deleteShortcuts.Slots()[i], made[i].link);
  }
  // Six plan entries give five different links, so the sixth slot stays empty.
  EXPECT_EQ(run_.deleteShortcuts.Slots()[5], "");
  // Index 1 is the status of the second plan entry. It shows the link name without its (Sta) mark
  // but with its subfolder.
  EXPECT_EQ(host_.statuses[1],
            "ショートカットを作成しています．．．\rCreateTarget -> C:\\APP\\VIEWER.EXE\r"
            "Creating -> Viewer\\Viewer");
  EXPECT_EQ(run_.failureCount, 0);
}

TEST_F(LatePhases, ALinkThatCannotBeSavedIsAFailureAndNotRecorded) {
  platform::sim::RefuseLinks(platform::error::kAccessDenied);
  EXPECT_EQ(setup::MakePlanShortcuts({{"(App)A.EXE", "(Dsk)A"}}, run_, host_), PhaseEnd::kDone);
  EXPECT_EQ(run_.deleteShortcuts.Slots()[0], "");
  EXPECT_EQ(run_.failureCount, 1);
  // rfind with position 0 tests for a prefix: the failure must start with the link's full path,
  // and the system's text after it is left open.
  EXPECT_EQ(run_.failureText.rfind("<ShortCut> C:\\WINDOWS\\Desktop\\A.lnk\r\n", 0), 0u);
}

TEST_F(LatePhases, AFullListIsReportedNotDroppedSilently) {
  // Twenty different names fill the list, so the link from the plan finds no free slot. An
  // uninstall could not remove a link it does not know of, which is why this counts as a failure.
  for (int n = 0; n < 20; ++n) (void)run_.deleteShortcuts.InsertUnique("X" + std::to_string(n));
  EXPECT_EQ(setup::MakePlanShortcuts({{"(App)A.EXE", "(Dsk)A"}}, run_, host_), PhaseEnd::kDone);
  EXPECT_EQ(run_.failureCount, 1);
  EXPECT_NE(run_.failureText.find(setup::kNotRecorded), std::string::npos);
}

TEST_F(LatePhases, RegistryValuesByRootAndType) {
  // The mark before the key picks the root and the mark before the data picks the type. Without
  // marks the value is text under the current user, and the unknown root (Xyz12) ends up there
  // too. The backslashes around the first key are dropped. For numbers, $10 is read as hexadecimal
  // 16 and abc, which is no number, becomes 0.
  const std::vector<setup::RegistryEntry> plan = {
      {"(Local)\\SOFTWARE\\Vendor\\", "Path", "(Str)(App)"},
      {"SOFTWARE\\Vendor", "Plain", "C:\\DATA"},
      {"(Xyz12)SOFTWARE\\Vendor", "Count", "(Dwd)$10"},
      {"(Cuser)SOFTWARE\\Vendor", "Minus", "(Int)-1"},
      {"(Cuser)SOFTWARE\\Vendor", "Bad", "(Int)abc"},
      {"(Class)Vendor.Doc", "Expand", "(Exp)%WINDIR%\\x"},
      {"(Users)SOFTWARE\\Vendor\\Bin", "Bytes", "(Bin)0102"},
  };
  EXPECT_EQ(setup::WritePlanRegistry(plan, run_, host_), PhaseEnd::kDone);
  EXPECT_EQ(ReadRegistryValue(Root::kLocalMachine, "SOFTWARE\\Vendor", "Path")->text, "C:\\APP\\");
  EXPECT_EQ(ReadRegistryValue(Root::kCurrentUser, "SOFTWARE\\Vendor", "Plain")->text, "C:\\DATA");
  EXPECT_EQ(ReadRegistryValue(Root::kCurrentUser, "SOFTWARE\\Vendor", "Count")->dword, 16u);
  // A negative number is kept as its 32-bit two's complement, so -1 reads back as 0xFFFFFFFF.
  EXPECT_EQ(ReadRegistryValue(Root::kCurrentUser, "SOFTWARE\\Vendor", "Minus")->dword, 0xFFFFFFFFu);
  EXPECT_EQ(ReadRegistryValue(Root::kCurrentUser, "SOFTWARE\\Vendor", "Bad")->dword, 0u);
  const auto expand = ReadRegistryValue(Root::kClassesRoot, "Vendor.Doc", "Expand");
  ASSERT_TRUE(expand);
  EXPECT_EQ(expand->type, platform::sim::RegistryType::kExpandString);
  // For (Bin) the key is made but no value is written, and this does not count as a failure.
  EXPECT_TRUE(platform::registry::KeyExists(Root::kUsers, "SOFTWARE\\Vendor\\Bin"));
  EXPECT_FALSE(ReadRegistryValue(Root::kUsers, "SOFTWARE\\Vendor\\Bin", "Bytes"));
  EXPECT_EQ(run_.failureCount, 0);
}

TEST_F(LatePhases, ARefusedKeyIsAFailureAndTheRunGoesOn) {
  // The refusal is set on SOFTWARE and also hits the Vendor key below it. Together with the entry
  // for the bare root this makes two failures; the entry for the current user is still written.
  platform::sim::RefuseRegistry(Root::kLocalMachine, "SOFTWARE", platform::error::kAccessDenied);
  const std::vector<setup::RegistryEntry> plan = {
      {"(Local)SOFTWARE\\Vendor", "Path", "(Str)x"},
      {"(Local)", "Root", "(Str)x"},  // the root itself: never written
      {"(Cuser)SOFTWARE\\Vendor", "Path", "(Str)y"},
  };
  EXPECT_EQ(setup::WritePlanRegistry(plan, run_, host_), PhaseEnd::kDone);
  EXPECT_EQ(run_.failureCount, 2);
  // The failure names the key as the plan wrote it, with its root mark, followed by the value's
  // name.
  EXPECT_EQ(run_.failureText.rfind("<Registry> (Local)SOFTWARE\\Vendor\\Path\r\n", 0), 0u);
  EXPECT_EQ(ReadRegistryValue(Root::kCurrentUser, "SOFTWARE\\Vendor", "Path")->text, "y");
}

TEST_F(LatePhases, AnAssociationIsAskedForRememberedAndWritten) {
  // The space in this path makes the quotes in the open command matter: without them the command
  // line would be split after C:\Program.
  run_.folders.target = "C:\\Program Files\\Viewer\\";
  platform::registry::Key old;
  ASSERT_TRUE(platform::registry::Key::Create(Root::kClassesRoot, ".old", old).Ok());
  // This gives .old an earlier type, so that there is something to remember before the install
  // replaces it.
  ASSERT_TRUE(old.SetString("", "oldtype").Ok());
  // One answer is queued for each plan entry, in plan order: vwr and old are accepted, not is
  // declined.
  host_.Answer(mb::kIdYes);
  host_.Answer(mb::kIdYes);
  host_.Answer(mb::kIdNo);
  // The text after the extension is the description and the number after the program is the icon
  // index. Where they are left out, the results are "vwr File" and index 0.
  const std::vector<setup::RelateEntry> plan = {
      {"vwr", "(App)VIEWER.EXE"},
      {"old,Old Songs", "(App)VIEWER.EXE,2"},
      {"not", "(App)VIEWER.EXE"},
  };
  EXPECT_EQ(setup::WritePlanRelates(plan, run_, host_), PhaseEnd::kDone);
  ASSERT_EQ(host_.boxes.size(), 3u);
  EXPECT_EQ(
      host_.boxes[0].text,
      "拡張子 *.vwr を\rC:\\Program Files\\Viewer\\VIEWER.EXE\rに関連付けします．よろしいですか？");
  EXPECT_EQ(host_.boxes[0].caption, "関連付けの確認");
  EXPECT_EQ(Default(".vwr"), "vwr_auto_file");
  EXPECT_EQ(Default("vwr_auto_file"), "vwr File");
  EXPECT_EQ(Default("vwr_auto_file\\DefaultIcon"), "C:\\Program Files\\Viewer\\VIEWER.EXE,0");
  EXPECT_EQ(Default("vwr_auto_file\\shell\\open\\command"),
            "\"C:\\Program Files\\Viewer\\VIEWER.EXE\" \"%1\"");
  EXPECT_EQ(Default("old_auto_file"), "Old Songs");
  EXPECT_EQ(Default("old_auto_file\\DefaultIcon"), "C:\\Program Files\\Viewer\\VIEWER.EXE,2");
  EXPECT_EQ(Default(".not"), "(none)");
  // Each slot holds the extension, a comma and the type it had before. "vwr," therefore means that
  // there was none, and the declined extension takes no slot.
  EXPECT_EQ(run_.restoreRelates.Slots()[0], "vwr,");
  EXPECT_EQ(run_.restoreRelates.Slots()[1], "old,oldtype");
  EXPECT_EQ(run_.restoreRelates.Slots()[2], "");

  // Installed again: the first remembered type stays, our own type is never taken for it.
  host_.Answer(mb::kIdYes);
  // By now .old points at old_auto_file, and the extension comes in capitals. It must still match
  // the remembered "old" entry instead of adding a second one.
  EXPECT_EQ(setup::WritePlanRelates({{"OLD", "(App)V.EXE"}}, run_, host_), PhaseEnd::kDone);
  EXPECT_EQ(run_.restoreRelates.Slots()[1], "old,oldtype");
  EXPECT_EQ(run_.restoreRelates.Slots()[2], "");
  // A new run has empty lists, so all it can learn about .vwr comes from the registry, where the
  // first run has already set vwr_auto_file.
  setup::InstallRun fresh;
  fresh.folders = run_.folders;
  host_.Answer(mb::kIdYes);
  EXPECT_EQ(setup::WritePlanRelates({{"vwr", "(App)V.EXE"}}, fresh, host_), PhaseEnd::kDone);
  EXPECT_EQ(fresh.restoreRelates.Slots()[0], "vwr,");  // not "vwr,vwr_auto_file"
}

TEST_F(LatePhases, AnAssociationThatCannotBeRememberedIsNotMade) {
  // Five extensions fill this list, so there is no room to remember what .vwr was.
  for (const char* ext : {"a", "b", "c", "d", "e"}) {
    (void)run_.restoreRelates.InsertUnique(std::string(ext) + ",");
  }
  host_.Answer(mb::kIdYes);
  EXPECT_EQ(setup::WritePlanRelates({{"vwr", "(App)VIEWER.EXE"}}, run_, host_), PhaseEnd::kDone);
  // The earlier type has to be remembered before anything is written. If the key were made first,
  // a full list would leave an association that no uninstall could put back.
  EXPECT_FALSE(platform::registry::KeyExists(Root::kClassesRoot, ".vwr"));
  EXPECT_EQ(run_.failureCount, 1);
  EXPECT_EQ(run_.failureText, "<Relate> .vwr\r\n" + std::string(setup::kNotRecorded) + "\r\n");
}

}  // namespace

namespace {

// Adds a setup program on C:\DISK and undo lists with one entry each, as if the earlier phases had
// run. The work has two steps in a fixed order: StageUninstaller puts the running program aside in
// the temporary folder, then WriteUninstallInformation writes the record and installs that copy.
// The tests disturb one of these steps and check which of the record, the installed-programs line,
// the uninstaller and the system entry are left.
class UninstallInformation : public LatePhases {
 protected:
  void SetUp() override {
    LatePhases::SetUp();
    platform::sim::MachineSetup machine;
    machine.programPath = "C:\\DISK\\SETUP.EXE";
    platform::sim::SetMachine(machine);
    // The file must really exist under programPath, because staging copies its bytes; the tests
    // recognise the uninstaller by this text.
    Put("C:\\DISK\\SETUP.EXE", "setup program");
    (void)run_.deleteFolders.InsertUnique("C:\\APP\\DATA\\");
    (void)run_.deleteFiles.PutFile("C:\\APP\\VIEWER.EXE", ",/R");
    (void)run_.deleteShortcuts.InsertUnique("C:\\WINDOWS\\Desktop\\Viewer.lnk");
    (void)run_.restoreRelates.InsertUnique("vwr,");
    request_.targetFolder = "C:\\APP";  // typed without its backslash
    request_.programId = "VIEWER";
    request_.unsetupTitle = "ビューア";
    request_.entryName = "ビューア削除";
    request_.deleteKeys = {"(Cuser)SOFTWARE\\Vendor"};
  }
  static std::string Record(std::string_view section, std::string_view key) {
    // Reads the finished record, not its temporary UNSETUP.$$$, and returns "(none)" for a missing
    // key so that it differs from an empty value.
    return setup::ReadIniString(section, key, "(none)", "C:\\APP\\UNSETUP.INI");
  }
  setup::RecordRequest request_;
};

TEST_F(UninstallInformation, EverythingAnInstallLeavesBehind) {
  setup::StageUninstaller(run_);
  // The disk is changed before the record is written: the program's file is not there any more.
  ASSERT_EQ(fs::DeleteOneFile("C:\\DISK\\SETUP.EXE"), platform::error::kSuccess);
  // This succeeds although the program's file is gone, because the uninstaller comes from the
  // staged copy.
  EXPECT_EQ(setup::WriteUninstallInformation(request_, run_, host_), PhaseEnd::kDone);
  EXPECT_EQ(run_.failureCount, 0) << run_.failureText;

  EXPECT_EQ(Record("Information", "Message1"),
            "Kaede Installer UnSetup(UnInstall) Initialize File");
  EXPECT_EQ(Record("Title", "UnSetup"), "ビューア");
  EXPECT_EQ(Record("SetupFolder", "Folder"), "C:\\APP");
  EXPECT_EQ(Record("ProgramID", "ID"), "VIEWER");
  EXPECT_EQ(Record("DeleteFolder", "Folder1"), "C:\\APP\\DATA\\");
  EXPECT_EQ(Record("DeleteFile", "File1"), "C:\\APP\\VIEWER.EXE,/R");
  // The record adds itself after the run's own files, so that an uninstall removes it as well.
  EXPECT_EQ(Record("DeleteFile", "File2"), "C:\\APP\\UNSETUP.INI");
  EXPECT_EQ(Record("DeleteShortCut", "File1"), "C:\\WINDOWS\\Desktop\\Viewer.lnk");
  EXPECT_EQ(Record("DeleteRegistry", "Key1"), "(Cuser)SOFTWARE\\Vendor");
  EXPECT_EQ(Record("RestoreRelate", "Key1"), "vwr,");
  // The key ends with the entry name, not with the title or the program ID. The record keeps the
  // same key, so an uninstall can find the entry again.
  const std::string key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ビューア削除";
  EXPECT_EQ(Record("UnSetupRegistryKey", "Key"), key);
  EXPECT_EQ(Record("SetupProgram", "Bits"), "32");
  EXPECT_FALSE(fs::FileExists("C:\\APP\\UNSETUP.$$$"));

  // The installed-programs line is filed under the program ID and leads to the target folder.
  EXPECT_EQ(setup::ReadIniString("VIEWER", "Folder", "", "C:\\WINDOWS\\KAEDE07.INI"), "C:\\APP");
  std::string uninstaller;
  ASSERT_TRUE(fs::ReadAll("C:\\WINDOWS\\UNKAEDE.EXE", uninstaller).Ok());
  EXPECT_EQ(uninstaller, "setup program");
  // The copy put aside in the temporary folder has to be gone once the uninstaller is in place.
  EXPECT_FALSE(fs::FileExists("C:\\TEMP\\UNKAEDE.$$$"));
  EXPECT_EQ(ReadRegistryValue(Root::kLocalMachine, key, "DisplayName")->text, "ビューア削除");
  EXPECT_EQ(ReadRegistryValue(Root::kLocalMachine, key, "UninstallString")->text,
            "\"C:\\WINDOWS\\UNKAEDE.EXE\" \"C:\\APP\\UNSETUP.INI\"");
  EXPECT_EQ(host_.statuses[0], "アンセットアップ情報を作成しています．．．");
}

TEST_F(UninstallInformation, WhatCannotBeWrittenIsReported) {
  // No program put aside, a record that cannot be made (its temporary name is taken by a
  // folder): each is a failure line, the old record stays, and nothing points at a record that
  // was not written — no installed-programs line, no system entry.
  Put("C:\\APP\\UNSETUP.INI", "[SetupFolder]\r\nFolder=C:\\APP\\\r\n");
  ASSERT_EQ(fs::MakeFolder("C:\\APP\\UNSETUP.$$$"), platform::error::kSuccess);
  EXPECT_EQ(setup::WriteUninstallInformation(request_, run_, host_), PhaseEnd::kDone);
  // One failure is for the uninstaller and one for the record. The lines left out because of the
  // missing record add none of their own.
  EXPECT_EQ(run_.failureCount, 2) << run_.failureText;
  EXPECT_NE(run_.failureText.find("<SetupFile> C:\\WINDOWS\\UNKAEDE.EXE\r\n"), std::string::npos);
  EXPECT_NE(run_.failureText.find("<SetupFile> C:\\APP\\UNSETUP.INI\r\n"), std::string::npos);
  EXPECT_FALSE(run_.recordWritten);
  // The trailing backslash tells the records apart: the old one holds C:\APP\, while the request
  // would have written C:\APP.
  EXPECT_EQ(Record("SetupFolder", "Folder"), "C:\\APP\\");  // the old record, whole
  EXPECT_FALSE(fs::FileExists("C:\\WINDOWS\\KAEDE07.INI"));
  EXPECT_FALSE(platform::registry::KeyExists(
      Root::kLocalMachine, std::string(setup::kUninstallListKey) + "ビューア削除"));

  // A record written, an entry that may not be: the entry's own failure line.
  ASSERT_EQ(fs::RemoveFolder("C:\\APP\\UNSETUP.$$$"), platform::error::kSuccess);
  platform::sim::RefuseRegistry(Root::kLocalMachine, "SOFTWARE", platform::error::kAccessDenied);
  // The copy carries over the undo lists and also recordWritten as false, so the true expected
  // below must come from this second call.
  setup::InstallRun again = run_;
  again.failureText.clear();
  again.failureCount = 0;
  EXPECT_EQ(setup::WriteUninstallInformation(request_, again, host_), PhaseEnd::kDone);
  EXPECT_TRUE(again.recordWritten);
  EXPECT_NE(again.failureText.find("<Registry> HKEY_LOCAL_MACHINE\\SOFTWARE"), std::string::npos);
}

TEST_F(UninstallInformation, AFullDiskLeavesNoRecordAndNothingThatPointsAtOne) {
  // The disk fills up as the record is written: no part of a record is left, nothing points at
  // one, and the completion says where the files are instead of sending the user to a list.
  platform::sim::SetWritableBytes('C', 10);
  EXPECT_EQ(setup::WriteUninstallInformation(request_, run_, host_), PhaseEnd::kDone);
  EXPECT_FALSE(run_.recordWritten);
  EXPECT_FALSE(fs::FileExists("C:\\APP\\UNSETUP.INI"));
  EXPECT_FALSE(fs::FileExists("C:\\APP\\UNSETUP.$$$"));
  EXPECT_FALSE(fs::FileExists("C:\\WINDOWS\\KAEDE07.INI"));
  EXPECT_FALSE(platform::registry::KeyExists(
      Root::kLocalMachine, std::string(setup::kUninstallListKey) + "ビューア削除"));
  EXPECT_NE(run_.failureText.find("<SetupFile> C:\\APP\\UNSETUP.INI"), std::string::npos);

  // A new host keeps the completion's boxes apart from earlier ones, while the same run_ brings
  // along that no record was written.
  run_test::FakeHost host;
  setup::CompleteInstall("", run_, host);
  ASSERT_FALSE(host.boxes.empty());
  EXPECT_EQ(host.boxes.back().caption, "警告");
  EXPECT_NE(host.boxes.back().text.find("C:\\APP\\"), std::string::npos);
  // The box must not mention the system's list of programs, because no entry was made there; it
  // names the target folder instead.
  EXPECT_EQ(host.boxes.back().text.find("アプリケーションの追加と削除"), std::string::npos);
  EXPECT_GT(run_.failureCount, 0);  // the failure exit code
}

TEST_F(UninstallInformation, AnUninstallerThatCouldNotBeCopiedWholeIsNotInstalled) {
  // The disk fills up while the program is put aside: no part of a program becomes the
  // uninstaller that every entry starts.
  platform::sim::SetWritableBytes('C', 5);
  setup::StageUninstaller(run_);
  // The limit is lifted before the next step, so that the record itself can be written and just
  // the uninstaller is missing.
  platform::sim::SetWritableBytes('C', std::nullopt);
  EXPECT_EQ(setup::WriteUninstallInformation(request_, run_, host_), PhaseEnd::kDone);
  EXPECT_FALSE(fs::FileExists("C:\\WINDOWS\\UNKAEDE.EXE"));
  EXPECT_NE(run_.failureText.find("<SetupFile> C:\\WINDOWS\\UNKAEDE.EXE"), std::string::npos);
  EXPECT_TRUE(run_.recordWritten);  // the rest of the uninstall information is there
}

TEST_F(UninstallInformation, ANewerUninstallerStays) {
  Put("C:\\WINDOWS\\UNKAEDE.EXE", "newer");
  // The time is set two days ahead, so the installed uninstaller counts as newer than the copy
  // staged a moment later, whatever the resolution of the file times.
  std::filesystem::last_write_time(
      Host("WINDOWS/UNKAEDE.EXE"),
      std::filesystem::file_time_type::clock::now() + std::chrono::hours(48));
  setup::StageUninstaller(run_);
  EXPECT_EQ(setup::WriteUninstallInformation(request_, run_, host_), PhaseEnd::kDone);
  std::string uninstaller;
  ASSERT_TRUE(fs::ReadAll("C:\\WINDOWS\\UNKAEDE.EXE", uninstaller).Ok());
  EXPECT_EQ(uninstaller, "newer");
  // Keeping the newer uninstaller is a normal result and must not be reported as a failure.
  EXPECT_EQ(run_.failureCount, 0) << run_.failureText;
}

// Each width has its own uninstaller copy: a 64-bit install never replaces the 32-bit one (nor
// the reverse), even when it is newer, and its entry starts its own. Its record says its width.
TEST_F(UninstallInformation, EachWidthInstallsAndNamesItsOwnUninstaller) {
  struct Case {
    int bits;
    const char* own;
    const char* other;
  };
  for (const Case& c :
       {Case{64, "UNKAED64.EXE", "UNKAEDE.EXE"}, Case{32, "UNKAEDE.EXE", "UNKAED64.EXE"}}) {
    SCOPED_TRACE(c.own);
    platform::sim::MachineSetup machine;
    machine.programPath = "C:\\DISK\\SETUP.EXE";
    machine.programBits = c.bits;
    platform::sim::SetMachine(machine);
    const std::string own = std::string("C:\\WINDOWS\\") + c.own;
    const std::string other = std::string("C:\\WINDOWS\\") + c.other;
    (void)fs::DeleteOneFile(own);
    Put(other, "the other width's uninstaller");
    // The other copy is made two days old, so by age alone it would be due for replacement. It has
    // to survive because it belongs to the other width.
    std::filesystem::last_write_time(
        Host(std::string("WINDOWS/") + c.other),
        std::filesystem::file_time_type::clock::now() - std::chrono::hours(48));
    // Each round works on its own copy of the run, so that failures and list entries of the first
    // do not reach the second.
    setup::InstallRun run = run_;
    setup::StageUninstaller(run);
    EXPECT_EQ(setup::WriteUninstallInformation(request_, run, host_), PhaseEnd::kDone);
    EXPECT_EQ(run.failureCount, 0) << run.failureText;

    std::string bytes;
    ASSERT_TRUE(fs::ReadAll(own, bytes).Ok());
    EXPECT_EQ(bytes, "setup program");
    ASSERT_TRUE(fs::ReadAll(other, bytes).Ok());
    EXPECT_EQ(bytes, "the other width's uninstaller");
    const std::string key = std::string(setup::kUninstallListKey) + "ビューア削除";
    EXPECT_EQ(ReadRegistryValue(Root::kLocalMachine, key, "UninstallString")->text,
              "\"" + own + "\" \"C:\\APP\\UNSETUP.INI\"");
    EXPECT_EQ(Record("SetupProgram", "Bits"), std::to_string(c.bits));
  }
}

TEST_F(LatePhases, CompletionBoxesStartAndRestart) {
  // The field opened counts attempts to start a program, including one that fails, and prompts
  // counts the events the host noted, here the restart questions.
  struct Case {
    const char* name;
    const char* executeFile;
    bool opens;
    bool agreeToRestart;
    std::vector<std::string> captions;
    std::size_t opened;
    int prompts;
  };
  // WINDOWS_REBOOT in place of a program asks for a restart and starts nothing. If the user
  // declines, an information box follows; if the user accepts, no box is shown at all.
  const Case cases[] = {
      {"nothing to start", "", true, false, {"完了"}, 0, 0},
      {"a program with parameters", "(App)VIEWER.EXE,-first", true, false, {"完了"}, 1, 0},
      {"a program that cannot start", "(App)NONE.EXE", false, false, {"完了", "警告"}, 1, 0},
      {"restart declined", "WINDOWS_REBOOT", true, false, {"情報"}, 0, 1},
      {"restart accepted", "WINDOWS_REBOOT", true, true, {}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The list of opened files must start empty for each row; otherwise the program of an earlier
    // row would be counted again.
    platform::sim::ResetShell();
    platform::sim::SetOpenSucceeds(c.opens);
    run_test::FakeHost host;
    host.agreeToRestart = c.agreeToRestart;
    setup::CompleteInstall(c.executeFile, run_, host);
    std::vector<std::string> captions;
    for (const auto& box : host.boxes) captions.push_back(box.caption);
    EXPECT_EQ(captions, c.captions);
    EXPECT_EQ(platform::sim::OpenedFiles().size(), c.opened);
    EXPECT_EQ(host.events.size(), static_cast<std::size_t>(c.prompts));
  }
  platform::sim::ResetShell();
  run_test::FakeHost host;
  setup::CompleteInstall("(App)VIEWER.EXE,-first", run_, host);
  ASSERT_EQ(platform::sim::OpenedFiles().size(), 1u);
  // The text is split at the comma: the part before it becomes the full path and the part after it
  // the parameters.
  EXPECT_EQ(platform::sim::OpenedFiles()[0].file, "C:\\APP\\VIEWER.EXE");
  EXPECT_EQ(platform::sim::OpenedFiles()[0].parameters, "-first");
}

TEST_F(LatePhases, FilesWaitingForTheRestartAskForItAndStartNothing) {
  // A single file that waits for the restart is enough to bring up the question, although the plan
  // did not ask for a restart.
  run_.replacedAtRestart = 1;
  run_test::FakeHost host;
  setup::CompleteInstall("(App)VIEWER.EXE", run_, host);
  std::vector<std::string> captions;
  for (const auto& box : host.boxes) captions.push_back(box.caption);
  EXPECT_EQ(captions, (std::vector<std::string>{"完了", "情報"}));
  EXPECT_EQ(host.events, std::vector<std::string>{"restart prompt"});
  EXPECT_TRUE(platform::sim::OpenedFiles().empty());  // half old, half new until the restart
  EXPECT_TRUE(run_.restartNeeded);
}

TEST_F(LatePhases, FailuresAreShownOnRequestBeforeTheCompletion) {
  run_.AddFailure("<File> ", "C:\\APP\\A.TXT", platform::error::kAccessDenied);
  run_.AddFailure("<File> ", "C:\\APP\\B.TXT", platform::error::kFileNotFound);
  // This answers the question whether to show the failures; the list then opens before the
  // completion box appears.
  host_.Answer(mb::kIdYes);
  setup::CompleteInstall("", run_, host_);
  ASSERT_EQ(host_.boxes.size(), 2u);
  EXPECT_EQ(host_.boxes[0].caption, "警告");
  EXPECT_EQ(host_.boxes[0].flags, mb::kYesNo | mb::kIconWarning);
  EXPECT_EQ(host_.boxes[1].caption, "完了");
  EXPECT_EQ(host_.events,
            std::vector<std::string>{
                "failures: 作成・コピー処理失敗　詳細表示 then セットアップ開始(&S)"});
  // Each failure: its path, the system's text (which ends a line of its own), an empty line.
  ASSERT_EQ(host_.failureLines.size(), 6u);
  EXPECT_EQ(host_.failureLines[0], "<File> C:\\APP\\A.TXT");
  EXPECT_EQ(host_.failureLines[3], "<File> C:\\APP\\B.TXT");

  // The same run_ is completed a second time: its failures are still there, so the question comes
  // again, and a "no" skips the list but not the completion box.
  run_test::FakeHost declined;
  declined.Answer(mb::kIdNo);
  setup::CompleteInstall("", run_, declined);
  EXPECT_TRUE(declined.events.empty());
  EXPECT_EQ(declined.boxes.back().caption, "完了");
}

}  // namespace
