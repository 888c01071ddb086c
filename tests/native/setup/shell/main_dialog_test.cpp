// The setup dialog and its backdrop on the simulated platform: the states after start-up, what
// a click does by the button's caption, the close query, the folder picker, a whole install run
// with an abort, the continue handshake, the backdrop's first sizing, and the uninstall's ends:
// a file in use and a record that is gone.

#include "setup/shell/main_dialog.h"

#include <gtest/gtest.h>

#include "platform/core/text.h"
#include "platform/files/file_system.h"
#include "platform/files/whole_file.h"
#include "platform/sim/file_faults.h"
#include "platform/sim/machine.h"
#include "platform/sim/platform.h"
#include "platform/sim/registry.h"
#include "platform/system/registry.h"
#include "platform/ui/application.h"
#include "setup/shell/backdrop.h"
#include "tests/native/setup/shell/setup_machine_fixture.h"

namespace {

namespace fs = platform::fs;
namespace mb = platform::mb;
namespace captions = setup::captions;
using platform::system::ShellChange;

constexpr const char* kScript =
    "[Title]\nSetup=ビューア\n[DefaultFolder]\nFolder=C:\\Viewer\n[Extend]\nSetupSpeed=100\n"
    "[MakeFolder]\nFolder1=(App)DATA\n"
    "[CopyFile]\nFile1=(App)\\ONE.TXT\nFile2=(App)\\TWO.TXT\nFile3=(App)\\DATA\\THREE.TXT\n"
    "File4=(App)\\FOUR.TXT\n";

class MainDialog : public SetupMachine {
 protected:
  void SetUp() override {
    SetupMachine::SetUp();
    Put("C:\\DISK\\SETUP.INI", kScript);
    Put("C:\\DISK\\SETUP.EXE", "the setup program");
    for (const char* name : {"ONE", "TWO", "THREE", "FOUR"}) {
      Put(std::string("C:\\DISK\\") + name + ".TXT", name);
    }
    platform::Application().Restart();
  }
  void TearDown() override {
    dialog_.reset();
    backdrop_.reset();
    platform::sim::ClearFileFaults();
    platform::sim::ClearRegistry();
    platform::Application().Restart();
    SetupMachine::TearDown();
  }
  // The dialog as the backdrop shows it: created, then activated.
  setup::TfrmMain& Open() {
    backdrop_ = std::make_unique<setup::TfrmBack>(nullptr);
    dialog_ = std::make_unique<setup::TfrmMain>(nullptr, *backdrop_, values_);
    dialog_->Show();
    return *dialog_;
  }
  // A click as the user makes it: only on an enabled button.
  static void Press(platform::TButton& button) {
    ASSERT_TRUE(button.Enabled()) << button.Caption();
    button.Click();
  }

  platform::sim::SimPlatform sim_;
  setup::SharedValues values_;
  std::unique_ptr<setup::TfrmBack> backdrop_;
  std::unique_ptr<setup::TfrmMain> dialog_;
};

TEST_F(MainDialog, StartUpRunsOnceOnTheFirstActivation) {
  setup::TfrmMain& dialog = Open();
  EXPECT_FALSE(dialog.CloseItemEnabled());
  EXPECT_EQ(dialog.Caption(), "ビューア");
  EXPECT_EQ(backdrop_->lblBackTitle1->Caption(), "ビューア");
  EXPECT_EQ(backdrop_->lblBackTitle2->Caption(), "ビューア");
  EXPECT_EQ(dialog.txtFolder->Text(), "C:\\Viewer\\");
  EXPECT_TRUE(dialog.txtFolder->Enabled());
  EXPECT_EQ(dialog.btnEvent->Caption(), captions::kStartSetup);
  EXPECT_TRUE(dialog.btnEvent->Enabled());
  EXPECT_EQ(dialog.btnEnd->Caption(), captions::kEndSetup);

  // A box the dialog owned goes away and the dialog is active again: nothing starts over.
  dialog.txtFolder->SetText("D:\\Elsewhere\\");
  dialog.btnEvent->SetCaption(std::string(captions::kAbort));
  dialog.Activated();
  EXPECT_EQ(dialog.txtFolder->Text(), "D:\\Elsewhere\\");
  EXPECT_EQ(dialog.btnEvent->Caption(), captions::kAbort);
}

TEST_F(MainDialog, TheFatalStateLeavesOnlyTheEndButton) {
  ASSERT_EQ(fs::DeleteOneFile("C:\\DISK\\SETUP.INI"), platform::error::kSuccess);
  setup::TfrmMain& dialog = Open();
  EXPECT_EQ(dialog.btnEvent->Caption(), captions::kStartSetup);
  EXPECT_FALSE(dialog.btnEvent->Enabled());
  EXPECT_EQ(dialog.btnEnd->Caption(), captions::kEnd);
  EXPECT_TRUE(dialog.btnEnd->Enabled());
  EXPECT_EQ(dialog.Caption(), "Kaede Installer");
  EXPECT_FALSE(dialog.txtFolder->Enabled());
}

TEST_F(MainDialog, AClickDoesWhatTheCaptionSays) {
  Put("C:\\DISK\\README.TXT", "読んでください");
  Put("C:\\DISK\\SETUP.INI", std::string(kScript) + "[Readme]\nFile=README.TXT\nTitle=はじめに\n");
  setup::TfrmMain& dialog = Open();
  ASSERT_TRUE(dialog.fraReadme->Visible());
  EXPECT_EQ(dialog.fraReadme->Caption(), "はじめに");
  EXPECT_EQ(dialog.txtReadme->Lines(), std::vector<std::string>{"読んでください"});
  Press(*dialog.btnEvent);  // セットアップ続行(&C)
  EXPECT_FALSE(dialog.fraReadme->Visible());
  EXPECT_EQ(dialog.btnEvent->Caption(), captions::kStartSetup);
  EXPECT_TRUE(dialog.btnEvent->Enabled());

  for (const char* caption : {"", "何か"}) {
    dialog.btnEvent->SetCaption(caption);
    Press(*dialog.btnEvent);
    EXPECT_EQ(dialog.btnEvent->Caption(), caption);
    EXPECT_TRUE(dialog.btnEvent->Enabled());
    EXPECT_EQ(dialog.ModalResult(), platform::mrNone);
  }
  dialog.btnEvent->SetCaption(std::string(captions::kContinue));
  Press(*dialog.btnEvent);
  EXPECT_FALSE(dialog.btnEvent->Enabled());
}

TEST_F(MainDialog, TheEndQuestionDecidesUntilClosingIsAllowed) {
  setup::TfrmMain& dialog = Open();
  sim_.windows.boxAnswers = {mb::kIdNo, mb::kIdYes};
  sim_.windows.After(10, [&] { Press(*dialog.btnEnd); });
  sim_.windows.After(20, [&] {
    // Refused: the dialog is as it was.
    EXPECT_TRUE(dialog.Visible());
    EXPECT_EQ(dialog.btnEvent->Caption(), captions::kStartSetup);
    EXPECT_FALSE(backdrop_->Enabled());
    Press(*dialog.btnEnd);
  });
  dialog.SetVisible(false);
  EXPECT_EQ(dialog.ShowModal(), platform::mrOk);
  ASSERT_EQ(sim_.windows.shownBoxes.size(), 2u);
  EXPECT_EQ(sim_.windows.shownBoxes[0].caption, "終了確認");
  EXPECT_EQ(sim_.windows.shownBoxes[0].flags, mb::kYesNo | mb::kIconQuestion);
  EXPECT_TRUE(backdrop_->Enabled());
  EXPECT_FALSE(fs::FileExists("C:\\TEMP\\SETUP.INI"));
  EXPECT_TRUE(fs::FileExists("C:\\DISK\\SETUP.INI"));
  EXPECT_EQ(platform::sim::ShellChanges(),
            (std::vector<ShellChange>{ShellChange::kAssociationChanged, ShellChange::kItemUpdated,
                                      ShellChange::kFolderUpdated}));
}

TEST_F(MainDialog, ClosingNeverDeletesTheScriptItWasStartedWith) {
  machine_.tempFolder = "";
  platform::sim::SetMachine(machine_);
  setup::TfrmMain& dialog = Open();
  ASSERT_EQ(values_.scriptFile, "C:\\DISK\\SETUP.INI");
  bool canClose = true;
  sim_.windows.boxAnswers = {mb::kIdYes};
  dialog.FormCloseQuery(canClose);
  ASSERT_TRUE(canClose);
  dialog.FormClose();
  EXPECT_TRUE(fs::FileExists("C:\\DISK\\SETUP.INI"));
}

TEST_F(MainDialog, TheFolderPickerGivesOneTrailingBackslash) {
  setup::TfrmMain& dialog = Open();
  const struct {
    std::optional<std::string> chosen;
    const char* shown;
  } cases[] = {
      {"C:\\Apps", "C:\\Apps\\"}, {"C:\\", "C:\\"}, {std::nullopt, "C:\\"},  // cancelled: unchanged
  };
  for (const auto& c : cases) {
    sim_.windows.browseAnswers.push_back(
        c.chosen ? std::optional<platform::FolderBrowseResult>({*c.chosen, 3}) : std::nullopt);
    Press(*dialog.btnRefer);
    EXPECT_EQ(dialog.txtFolder->Text(), c.shown);
  }
  ASSERT_FALSE(sim_.windows.shownBrowsers.empty());
  EXPECT_EQ(sim_.windows.shownBrowsers[0].title, "セットアップフォルダを選択してください．");
  EXPECT_EQ(sim_.windows.shownBrowsers[0].flags, 0x0001u);
  EXPECT_EQ(sim_.windows.shownBrowsers[0].owner, &dialog);
}

TEST_F(MainDialog, AWholeRunInstallsAndClosesTheDialog) {
  setup::TfrmMain& dialog = Open();
  Press(*dialog.btnEvent);
  for (const char* path :
       {"C:\\Viewer\\ONE.TXT", "C:\\Viewer\\TWO.TXT", "C:\\Viewer\\DATA\\THREE.TXT"}) {
    EXPECT_TRUE(fs::FileExists(path)) << path;
  }
  EXPECT_EQ(dialog.ModalResult(), platform::mrOk);
  EXPECT_TRUE(backdrop_->Enabled());
  EXPECT_EQ(dialog.lblStatus->Caption(), "100%(4/4)");
  EXPECT_EQ(dialog.prgStatus->Position(), 100);
  EXPECT_FALSE(dialog.fraStatus->Visible());
  EXPECT_FALSE(dialog.btnEnd->Enabled());
  EXPECT_FALSE(dialog.txtFolder->Enabled());
  // The new folder is made when the user agrees; the run ends with its completion box.
  ASSERT_EQ(sim_.windows.shownBoxes.size(), 2u);
  EXPECT_EQ(sim_.windows.shownBoxes[0].caption, "フォルダ作成");
  EXPECT_EQ(sim_.windows.shownBoxes[1].caption, "完了");
  EXPECT_TRUE(fs::FileExists("C:\\Viewer\\UNSETUP.INI"));
}

TEST_F(MainDialog, AnAbortDuringTheFilesKeepsWhatWasCopied) {
  setup::TfrmMain& dialog = Open();
  // The run pauses 1 s at its start and 100 ms after each folder and file; the abort comes in
  // the middle of the files and is confirmed.
  sim_.windows.boxAnswers = {mb::kIdYes, mb::kIdYes};
  bool offered = false;
  sim_.windows.After(1250, [&] {
    offered = dialog.btnEvent->Caption() == captions::kAbort;
    Press(*dialog.btnEvent);
  });
  Press(*dialog.btnEvent);
  EXPECT_TRUE(offered);
  ASSERT_EQ(sim_.windows.shownBoxes.size(), 2u);
  EXPECT_EQ(sim_.windows.shownBoxes[1].caption, "中断の確認");
  EXPECT_TRUE(values_.abortRequested);
  EXPECT_TRUE(fs::FileExists("C:\\Viewer\\ONE.TXT"));
  EXPECT_FALSE(fs::FileExists("C:\\Viewer\\FOUR.TXT"));
  EXPECT_EQ(dialog.ModalResult(), platform::mrOk);
  EXPECT_TRUE(backdrop_->Enabled());
  // The dialog then closes without the end question.
  bool canClose = true;
  dialog.FormCloseQuery(canClose);
  EXPECT_TRUE(canClose);
  EXPECT_EQ(sim_.windows.shownBoxes.size(), 2u);
}

TEST_F(MainDialog, ARefusedAbortLetsTheRunGoOn) {
  setup::TfrmMain& dialog = Open();
  sim_.windows.boxAnswers = {mb::kIdYes, mb::kIdNo};
  sim_.windows.After(1250, [&] { Press(*dialog.btnEvent); });
  Press(*dialog.btnEvent);
  EXPECT_EQ(sim_.windows.shownBoxes.size(), 3u);  // the folder, the abort, the completion
  EXPECT_FALSE(values_.abortRequested);
  EXPECT_TRUE(fs::FileExists("C:\\Viewer\\FOUR.TXT"));
}

// Uninstall mode: the record names what the install made; the run removes it and the dialog
// closes by itself, the record's working copy with it.
TEST_F(MainDialog, AnUninstallRemovesWhatTheRecordListsAndCloses) {
  ASSERT_EQ(fs::MakeFolder("C:\\Viewer"), platform::error::kSuccess);
  Put("C:\\Viewer\\VIEWER.EXE", "exe");
  Put("C:\\Viewer\\UNSETUP.INI",
      "[Title]\nUnSetup=ビューア削除\n[SetupFolder]\nFolder=C:\\Viewer\\\n[ProgramID]\nID=V\n"
      "[DeleteFile]\nFile1=C:\\Viewer\\VIEWER.EXE\nFile2=C:\\Viewer\\UNSETUP.INI\n");
  Put("C:\\WINDOWS\\KAEDE07.INI", "[V]\nFolder=C:\\Viewer\\\n[OTHER]\nFolder=D:\\\n");
  values_.commandLine.recordPath = "C:\\Viewer\\UNSETUP.INI";
  platform::sim::SetMachine(machine_);
  setup::TfrmMain& dialog = Open();
  EXPECT_EQ(dialog.Caption(), "ビューア削除");
  EXPECT_EQ(dialog.btnEvent->Caption(), captions::kStartUnsetup);
  EXPECT_EQ(dialog.btnEnd->Caption(), captions::kEndUnsetup);
  EXPECT_FALSE(dialog.txtFolder->Enabled());
  EXPECT_EQ(dialog.txtFolder->Text(), "C:\\Viewer\\");
  Press(*dialog.btnEvent);
  EXPECT_FALSE(fs::FileExists("C:\\Viewer\\VIEWER.EXE"));
  EXPECT_FALSE(fs::FileSearch("C:\\Viewer").Found());
  EXPECT_EQ(Get("C:\\WINDOWS\\KAEDE07.INI"), "[OTHER]\nFolder=D:\\\n");
  ASSERT_EQ(sim_.windows.shownBoxes.size(), 1u);
  EXPECT_EQ(sim_.windows.shownBoxes[0].caption, "完了");
  EXPECT_EQ(dialog.lblMessage->Caption(), "アンセットアップを完了しました．");
  EXPECT_FALSE(dialog.btnEvent->Enabled());
  EXPECT_FALSE(dialog.btnEnd->Enabled());
  EXPECT_EQ(dialog.ModalResult(), platform::mrOk);
  EXPECT_TRUE(backdrop_->Enabled());
  dialog.FormClose();
  EXPECT_FALSE(fs::FileExists("C:\\TEMP\\UNSETUP.INI"));
}

TEST_F(MainDialog, TheContinueHandshakeWaitsForTheClick) {
  setup::TfrmMain& dialog = Open();
  bool shown = false;
  sim_.windows.After(1000, [&] {
    shown = dialog.fraReadme->Visible() && dialog.btnEvent->Caption() == captions::kContinue;
    Press(*dialog.btnEvent);
  });
  const std::int64_t start = sim_.windows.NowMs();
  dialog.ShowFailuresAndWait("作成・コピー処理失敗　詳細表示", {"<File> C:\\A", "理由"},
                             captions::kStartSetup);
  EXPECT_TRUE(shown);
  EXPECT_GE(sim_.windows.NowMs() - start, 1000);
  EXPECT_EQ(dialog.txtReadme->Lines(), (std::vector<std::string>{"<File> C:\\A", "理由"}));
  EXPECT_EQ(dialog.btnEvent->Caption(), captions::kStartSetup);
  EXPECT_FALSE(dialog.btnEvent->Enabled());
  EXPECT_FALSE(dialog.fraReadme->Visible());
}

TEST_F(MainDialog, TheBackdropLaysItselfOutOnceAndThenShowsTheDialog) {
  platform::sim::SetFileVersion("C:\\DISK\\SETUP.EXE", "2.0.1.5");
  setup::TfrmBack backdrop(nullptr);
  int dialogsShown = 0;
  backdrop.ShowDialog = [&] { ++dialogsShown; };
  backdrop.Show();
  EXPECT_EQ(backdrop.Caption(), "Kaede Installer Version2.01(Build:5)");
  const int width = sim_.windows.screenWidth;
  const int height = sim_.windows.screenHeight;
  const platform::TLabel& banner = *backdrop.lblPrgTitle1;
  EXPECT_TRUE(banner.Visible());
  EXPECT_EQ(banner.Left(), width - banner.Width() - 24);
  EXPECT_EQ(banner.Top(), height - banner.Height() - 48);
  EXPECT_EQ(backdrop.lblBackTitle1->Width(), width - 24);
  for (const auto& [white, blue] : {std::pair{backdrop.lblBackTitle1, backdrop.lblBackTitle2},
                                    std::pair{backdrop.lblPrgTitle1, backdrop.lblPrgTitle2}}) {
    EXPECT_EQ(blue->Left(), white->Left() + 2);
    EXPECT_EQ(blue->Top(), white->Top() + 2);
  }
  EXPECT_EQ(dialogsShown, 0);  // not inside the sizing
  sim_.windows.ProcessMessages();
  EXPECT_EQ(dialogsShown, 1);
  EXPECT_TRUE(platform::Application().Terminated());

  // A later sizing moves nothing and shows nothing.
  const int left = banner.Left();
  backdrop.Resized(800, 600);
  sim_.windows.ProcessMessages();
  EXPECT_EQ(banner.Left(), left);
  EXPECT_EQ(dialogsShown, 1);
}

}  // namespace

namespace {

// /PASSIVE: the readme is passed over, the run starts by itself, nobody is asked (the folder is
// made, the completion goes by without a box) and the dialog closes with the run's exit code.
TEST_F(MainDialog, APassiveRunStartsByItselfAsksNothingAndCloses) {
  Put("C:\\DISK\\README.TXT", "読んでください");
  Put("C:\\DISK\\SETUP.INI", std::string(kScript) + "[Readme]\nFile=README.TXT\n");
  values_.commandLine = setup::ParseCommandLine("/PASSIVE /D=C:\\Passive\\Viewer");
  setup::TfrmMain& dialog = Open();
  EXPECT_FALSE(fs::FileSearch("C:\\Passive").Found());  // the run starts from the loop
  EXPECT_EQ(dialog.ShowModal(), platform::mrOk);        // and the loop ends with it
  EXPECT_TRUE(sim_.windows.shownBoxes.empty());
  EXPECT_EQ(Get("C:\\Passive\\Viewer\\DATA\\THREE.TXT"), "THREE");
  EXPECT_EQ(dialog.ModalResult(), platform::mrOk);
  EXPECT_EQ(values_.exitCode, setup::ExitCode::kSuccess);
}

// The exit code of a person's run: closed before starting is a cancel, a fatal start says why.
TEST_F(MainDialog, TheDialogEndsWithTheExitCodeOfWhatHappened) {
  Open();
  EXPECT_EQ(values_.exitCode, setup::ExitCode::kCancelled);
  dialog_.reset();
  ASSERT_EQ(fs::DeleteOneFile("C:\\DISK\\SETUP.INI"), platform::error::kSuccess);
  Open();
  EXPECT_EQ(values_.exitCode, setup::ExitCode::kScriptUnreadable);
}

}  // namespace

namespace {

constexpr const char* kViewerRecord =
    "[Title]\nUnSetup=ビューア削除\n[SetupFolder]\nFolder=C:\\Viewer\\\n[ProgramID]\nID=V\n"
    "[DeleteFile]\nFile1=C:\\Viewer\\VIEWER.EXE\nFile2=C:\\Viewer\\UNSETUP.INI\n";

// A program that still runs from the folder: its file goes at the restart, and the run's exit
// code says that one is needed.
TEST_F(MainDialog, AnUninstallWhoseProgramRunsEndsWaitingForTheRestart) {
  ASSERT_EQ(fs::MakeFolder("C:\\Viewer"), platform::error::kSuccess);
  Put("C:\\Viewer\\VIEWER.EXE", "exe");
  Put("C:\\Viewer\\UNSETUP.INI", kViewerRecord);
  platform::sim::HoldOpen("C:\\Viewer\\VIEWER.EXE");
  values_.commandLine.recordPath = "C:\\Viewer\\UNSETUP.INI";
  platform::sim::SetMachine(machine_);
  setup::TfrmMain& dialog = Open();
  Press(*dialog.btnEvent);
  ASSERT_EQ(sim_.windows.shownBoxes.size(), 1u);  // the restart's notice, not the completion
  EXPECT_EQ(sim_.windows.shownBoxes[0].caption, "情報");
  EXPECT_EQ(sim_.windows.shownBoxes[0].flags, mb::kOk | mb::kIconWarning);
  EXPECT_EQ(values_.exitCode, setup::ExitCode::kRestartNeeded);
  EXPECT_EQ(dialog.ModalResult(), platform::mrOk);
  EXPECT_EQ(platform::sim::RestartOperations().size(), 2u);  // the file, then the folder
}

// Started from the system's list after the program was uninstalled: the notice says so, the
// entry that still names the record (in another case) is offered for removal, an entry of
// another program's record is never touched, and the dialog closes with nothing left to do.
TEST_F(MainDialog, ARecordThatIsGoneIsToldItsStaleEntryOfferedAndTheDialogCloses) {
  const std::string list = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
  const struct {
    const char* title;
    const char* switches;
    bool listed;               // the entry naming the record is in the list
    std::vector<int> answers;  // to the boxes shown, in order
    std::vector<std::string> captions;
    bool entryStays;
  } cases[] = {
      {"removed on yes", "", true, {mb::kIdOk, mb::kIdYes}, {"情報", "確認"}, false},
      {"kept on no", "", true, {mb::kIdOk, mb::kIdNo}, {"情報", "確認"}, true},
      {"no entry names it", "", false, {mb::kIdOk}, {"情報"}, false},
      {"/PASSIVE: no box, the entry goes", "/PASSIVE", true, {}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    TearDown();
    SetUp();
    const auto entry = [&](const std::string& name, const std::string& display,
                           const std::string& record) {
      platform::registry::Key key;
      ASSERT_EQ(platform::registry::Key::Create(platform::registry::Root::kLocalMachine,
                                                list + name, key),
                platform::error::kSuccess);
      const std::string command = "\"C:\\WINDOWS\\UNKAEDE.EXE\" \"" + record + "\"";
      ASSERT_TRUE(key.SetString("DisplayName", display).Ok());
      ASSERT_TRUE(key.SetString("UninstallString", command).Ok());
      ASSERT_TRUE(key.SetString("QuietUninstallString", command + " /S").Ok());
    };
    if (c.listed) entry("Viewer", "ビューア", "c:\\viewer\\unsetup.ini");
    entry("Other", "別のプログラム", "C:\\Other\\UNSETUP.INI");
    values_ = setup::SharedValues();
    values_.commandLine = setup::ParseCommandLine(std::string(c.switches));
    values_.commandLine.recordPath = "C:\\Viewer\\UNSETUP.INI";
    const std::size_t shownBefore = sim_.windows.shownBoxes.size();
    sim_.windows.boxAnswers.assign(c.answers.begin(), c.answers.end());

    setup::TfrmMain& dialog = Open();
    EXPECT_EQ(dialog.ShowModal(), platform::mrOk);

    std::vector<std::string> captions;
    std::vector<std::string> texts;
    for (std::size_t i = shownBefore; i < sim_.windows.shownBoxes.size(); ++i) {
      captions.push_back(sim_.windows.shownBoxes[i].caption);
      texts.push_back(sim_.windows.shownBoxes[i].text);
    }
    EXPECT_EQ(captions, c.captions);
    // The notice names the record, the question the entry as the system's list shows it.
    if (!texts.empty()) {
      EXPECT_NE(texts[0].find("C:\\Viewer\\UNSETUP.INI"), std::string::npos) << texts[0];
    }
    if (texts.size() > 1) {
      EXPECT_NE(texts[1].find("ビューア"), std::string::npos) << texts[1];
    }
    EXPECT_EQ(values_.exitCode, setup::ExitCode::kSuccess);
    EXPECT_EQ(
        platform::registry::KeyExists(platform::registry::Root::kLocalMachine, list + "Viewer"),
        c.entryStays);
    EXPECT_TRUE(
        platform::registry::KeyExists(platform::registry::Root::kLocalMachine, list + "Other"));
    EXPECT_TRUE(backdrop_->Enabled());
  }
}

}  // namespace
