#pragma once
// The setup dialog: the message, the folder, the options and two buttons. The caption of the
// event button is the dialog's state: a click does what the caption says. The install run is an
// engine below the dialog; the dialog is its RunHost and runs it inside the click that starts it.
// Started with /PASSIVE it starts the run by itself, answers every question by the unattended
// policy and closes when the run is over. Started with a record that is gone, it tells so (and
// offers to remove the system's entry that still names the record) and closes.

#include <string>
#include <string_view>

#include "platform/ui/controls.h"
#include "platform/ui/memo.h"
#include "platform/ui/std_controls.h"
#include "platform/ui/timer.h"
#include "setup/install/run_host.h"
#include "setup/shell/folder_dialog.h"
#include "setup/shell/shared_values.h"
#include "setup/shell/start_up.h"

namespace setup {

class TfrmBack;

// The captions of the event button, which decide what a click does.
namespace captions {
inline constexpr std::string_view kStartSetup = "セットアップ開始(&S)";
inline constexpr std::string_view kStartUnsetup = "アンセットアップ開始(&S)";
inline constexpr std::string_view kAbort = "中断(&A)";
inline constexpr std::string_view kContinue = "続行(&C)";
inline constexpr std::string_view kContinueSetup = "セットアップ続行(&C)";
inline constexpr std::string_view kEndSetup = "セットアップ終了(&E)";
inline constexpr std::string_view kEndUnsetup = "アンセットアップ終了(&E)";
inline constexpr std::string_view kEnd = "終了(&E)";
}  // namespace captions

class TfrmMain : public platform::TForm, public RunHost {
 public:
  TfrmMain(platform::TComponent* owner, TfrmBack& backdrop, SharedValues& values);

  platform::TGroupBox* grpMessage;
  platform::TLabel* lblMessage;
  platform::TGroupBox* fraStatus;
  platform::TProgressBar* prgStatus;
  platform::TLabel* lblStatus;
  platform::TGroupBox* grpSetupFolder;
  platform::TEdit* txtFolder;
  platform::TButton* btnRefer;
  platform::TGroupBox* grpOption;
  platform::TCheckBox* chkOverWrite;
  platform::TGroupBox* fraShortCut;
  platform::TCheckBox* chkSCutDesktop;
  platform::TCheckBox* chkSCutStartMenu;
  platform::TCheckBox* chkSCutStartUp;
  platform::TCheckBox* chkSCutSendTo;
  platform::TGroupBox* fraReadme;
  platform::TMemo* txtReadme;
  platform::TButton* btnEvent;
  platform::TButton* btnEnd;
  TFolderDialog* dlgFolder;

  // Events.
  void FormActivate();
  void FormCloseQuery(bool& canClose);
  void FormClose();
  void btnEventClick();
  void btnEndClick();
  void btnReferClick();
  void ConfirmAbort();

  // RunHost.
  void LockControls() override;
  void OfferAbort() override;
  void ShowStatus(std::string_view text) override;
  void ShowProgressFrame(bool visible) override;
  void ShowProgress(int percent, std::string_view label) override;
  [[nodiscard]] bool ProcessMessagesAndCheckAbort() override;
  void Pause(int milliseconds) override;
  Answer AnswerQuestion(const Question& question) override;
  bool AnswersByPolicy() const override;
  void ShowFailuresAndWait(std::string_view heading, const std::vector<std::string>& lines,
                           std::string_view startCaption) override;
  RunLog& Log() override { return values_.log; }

 private:
  void CreateControls();
  void ApplyStartOutcome(const StartOutcome& outcome);
  // What starts without a click: the run of /PASSIVE (or the program's end when it cannot run),
  // and the notice of a record that is gone.
  void StartByItself(const StartOutcome& outcome);
  // A box of the dialog's own (not one of a run's questions).
  int ShowBox(std::string_view text, std::string_view caption, unsigned flags);
  void RunSetup();
  void RunUnSetup();
  void TellRecordGone();
  // Every end of a run: closing is allowed from now on and the dialog closes.
  void EndRun();
  void AllowClosing();

  TfrmBack& backdrop_;
  SharedValues& values_;
  // Starts what needs no click (StartByItself) from the message loop once the dialog is up, so
  // that the loop sees its end and closes the dialog.
  platform::TTimer* startByItself_ = nullptr;
  // Start-up runs once: every box the dialog shows activates it again when it goes.
  bool startedUp_ = false;
};

}  // namespace setup
