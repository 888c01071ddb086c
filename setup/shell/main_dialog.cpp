/*
 * Drives a setup or uninstall run from a modal dialog. The first activation calls StartUp, and
 * ApplyStartOutcome turns its outcome into captions and enabled controls; then a click or a
 * one-shot timer starts the run. The run works inside that handler and calls back through the
 * RunHost methods, some of which pump messages so that the dialog repaints and an abort click gets
 * through. An abort travels back to the run as values_.abortRequested. A finished run stores its
 * exit code and calls EndRun, which lets the dialog close without a question, and FormClose then
 * does the final work and logs the code.
 */
#include "setup/shell/main_dialog.h"

#include "platform/system/shell_open.h"
#include "platform/ui/application.h"
#include "platform/ui/window_system.h"
#include "setup/install/setup_run.h"
#include "setup/install/unattended_policy.h"
#include "setup/shell/backdrop.h"
#include "setup/shell/question_boxes.h"
#include "setup/shell/run_requests.h"
#include "setup/uninstall/uninstall_run.h"
#include "setup/util/strutil.h"

namespace setup {

namespace {

using platform::TFont;

constexpr std::string_view kDialogCaption = "Kaede Installer";
constexpr std::string_view kFolderTitle = "セットアップフォルダを選択してください．";
constexpr std::string_view kOverwriteText =
    "自動的に上書きする（同名ファイルが存在した場合は，最新ファイルをコピーします）．";
// Length of one wait in ShowFailuresAndWait. A click on the continue button does not cut a wait
// short, so it can take up to this long to be noticed.
constexpr int kHandshakeWaitMs = 200;

TFont PixelFont(const char* name, int heightPx) {
  TFont font;
  font.name = name;
  font.heightPx = heightPx;
  return font;
}

// The dialog owns the control, while `parent` is the window it sits in and from which its
// coordinates count.
template <typename T>
T* Place(TfrmMain* dialog, platform::TWinControl* parent, const char* name, int left, int top,
         int width, int height) {
  auto* control = new T(dialog);
  control->SetName(name);
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

// The box starts checked and disabled. ApplyStartOutcome may enable it but does not change the
// check mark, so a box the user cannot reach still goes into the setup request as checked.
platform::TCheckBox* PlaceBox(TfrmMain* dialog, platform::TWinControl* parent, const char* name,
                              int left, int width, std::string_view caption) {
  auto* box = Place<platform::TCheckBox>(dialog, parent, name, left, 16, width, 17);
  box->SetCaption(std::string(caption));
  box->SetChecked(true);
  box->SetEnabled(false);
  return box;
}

}  // namespace

TfrmMain::TfrmMain(platform::TComponent* owner, TfrmBack& backdrop, SharedValues& values)
    : TForm(owner), backdrop_(backdrop), values_(values) {
  SetName("frmMain");
  SetCaption(std::string(kDialogCaption));
  SetBorderStyle(platform::TFormBorderStyle::bsSingle);
  SetBorderIcons({true, false, false});
  SetCenterOnFirstShow(true);
  SetDialogKeys(true);
  SetOwnerForm(&backdrop);
  SetFont(PixelFont("ＭＳ Ｐゴシック", 12));
  SetBounds(0, 0, 489, 313);
  // The controls must exist before the events below are hooked, because FormActivate fills them
  // in.
  CreateControls();
  OnActivate = [this](platform::TComponent*) { FormActivate(); };
  OnCloseQuery = [this](platform::TComponent*, bool& canClose) { FormCloseQuery(canClose); };
  OnClose = [this](platform::TComponent*) { FormClose(); };
}

void TfrmMain::CreateControls() {
  grpMessage = Place<platform::TGroupBox>(this, this, "grpMessage", 8, 8, 473, 113);
  grpMessage->SetCaption("メッセージ");
  lblMessage = Place<platform::TLabel>(this, grpMessage, "lblMessage", 8, 16, 457, 89);
  lblMessage->SetCaption("");
  // This frame takes the lower part of the message area: both end at 105 (16 + 89 and 64 + 41).
  // While it is visible, a long message is covered from 64 downwards.
  fraStatus = Place<platform::TGroupBox>(this, grpMessage, "fraStatus", 8, 64, 457, 41);
  fraStatus->SetCaption("進行状況");
  fraStatus->SetVisible(false);
  prgStatus = Place<platform::TProgressBar>(this, fraStatus, "prgStatus", 8, 16, 353, 17);
  // ShowProgress passes its percentage straight on as the position, so the range has to be 0 to
  // 100.
  prgStatus->SetRange(0, 100);
  prgStatus->SetStep(5);
  lblStatus = Place<platform::TLabel>(this, fraStatus, "lblStatus", 368, 16, 80, 17);
  lblStatus->SetAlignment(platform::TAlignment::taCenter);
  lblStatus->SetFont(PixelFont("ＭＳ Ｐゴシック", 13));
  lblStatus->SetCaption("0%(0/0)");

  grpSetupFolder = Place<platform::TGroupBox>(this, this, "grpSetupFolder", 8, 128, 473, 49);
  grpSetupFolder->SetCaption("セットアップフォルダ");
  txtFolder = Place<platform::TEdit>(this, grpSetupFolder, "txtFolder", 8, 16, 401, 24);
  txtFolder->SetFont(PixelFont("ＭＳ Ｐゴシック", 16));
  txtFolder->SetText("");
  txtFolder->SetEnabled(false);
  btnRefer = Place<platform::TButton>(this, grpSetupFolder, "btnRefer", 416, 16, 49, 25);
  btnRefer->SetCaption("参照(&R)");
  btnRefer->SetEnabled(false);
  btnRefer->OnClick = [this](platform::TComponent*) { btnReferClick(); };

  grpOption = Place<platform::TGroupBox>(this, this, "grpOption", 8, 184, 473, 89);
  grpOption->SetCaption("セットアップオプション");
  chkOverWrite = PlaceBox(this, grpOption, "chkOverWrite", 8, 457, kOverwriteText);
  fraShortCut = Place<platform::TGroupBox>(this, grpOption, "fraShortCut", 8, 40, 457, 41);
  fraShortCut->SetCaption("ショートカットの作成");
  chkSCutDesktop = PlaceBox(this, fraShortCut, "chkSCutDesktop", 8, 105, "デスクトップ");
  chkSCutStartMenu = PlaceBox(this, fraShortCut, "chkSCutStartMenu", 120, 105, "スタートメニュー");
  chkSCutStartUp = PlaceBox(this, fraShortCut, "chkSCutStartUp", 232, 105, "スタートアップ");
  chkSCutSendTo = PlaceBox(this, fraShortCut, "chkSCutSendTo", 344, 105, "送る");

  // Placed after the groups, so that it lies above them when it is shown.
  fraReadme = Place<platform::TGroupBox>(this, this, "fraReadme", 8, 8, 473, 265);
  // The frame reaches from 8 to 273, exactly as far down as grpOption (184 + 89). It hides all the
  // groups but leaves the two buttons at 280 free, which the readme and the failure list both
  // need.
  fraReadme->SetCaption("");
  fraReadme->SetVisible(false);
  txtReadme = Place<platform::TMemo>(this, fraReadme, "txtReadme", 8, 16, 457, 241);
  txtReadme->SetFont(PixelFont("ＭＳ ゴシック", 12));
  txtReadme->SetReadOnly(true);
  txtReadme->SetScrollBars(platform::TScrollStyle::ssVertical);

  btnEvent = Place<platform::TButton>(this, this, "btnEvent", 64, 280, 161, 25);
  btnEvent->SetCaption("");
  btnEvent->SetEnabled(false);
  btnEvent->OnClick = [this](platform::TComponent*) { btnEventClick(); };
  btnEnd = Place<platform::TButton>(this, this, "btnEnd", 272, 280, 153, 25);
  btnEnd->SetCaption(std::string(captions::kEndSetup));
  btnEnd->SetEnabled(false);
  btnEnd->OnClick = [this](platform::TComponent*) { btnEndClick(); };

  dlgFolder = new TFolderDialog(this);
  dlgFolder->SetName("dlgFolder");
  dlgFolder->Title = kFolderTitle;
}

// ---- start-up ----

void TfrmMain::FormActivate() {
  if (startedUp_) return;
  // Set before StartUp is called, so that an activation arriving while it works returns at once as
  // well.
  startedUp_ = true;
  DisableCloseItem();
  const StartOutcome outcome = StartUp(values_);
  for (const std::string& line : StartLogLines(values_, outcome)) values_.log.Write(line);
  // The exit code is stored now because a fatal start never reaches a run that would set it.
  if (outcome.state == StartState::kFatal) {
    values_.exitCode = outcome.scriptUnreadable ? ExitCode::kScriptUnreadable : ExitCode::kFailed;
  }
  ApplyStartOutcome(outcome);
  const bool nothingToClick = outcome.state == StartState::kRecordGone;
  // With any display but kPassive the dialog now waits for a click, unless the record is gone:
  // both buttons are then disabled and only the timer can bring the dialog to its end.
  if (values_.commandLine.display != Display::kPassive && !nothingToClick) return;
  startByItself_ = new platform::TTimer(this);
  // The outcome is captured by value, since the local one is gone when the timer fires.
  startByItself_->OnTimer = [this, outcome](platform::TComponent*) {
    // Stopped before anything else: StartByItself pumps messages, and another tick handled there
    // would start a second run.
    startByItself_->SetInterval(0);
    StartByItself(outcome);
  };
  startByItself_->SetInterval(1);
}

void TfrmMain::StartByItself(const StartOutcome& outcome) {
  switch (outcome.state) {
    case StartState::kFatal:
      // The exit code was already set in FormActivate, so only closing is left.
      EndRun();
      return;
    case StartState::kRecordGone:
      TellRecordGone();
      return;
    case StartState::kReadme:
      // Nobody is there to click past the readme, so it is hidden and the run starts as if it had
      // been read.
      fraReadme->SetVisible(false);
      break;
    case StartState::kReady:
    case StartState::kUninstall:
      break;
  }
  platform::Application().ProcessMessages();  // the dialog as it starts, before the run
  if (values_.runMode == RunMode::kUnsetup) {
    RunUnSetup();
  } else {
    RunSetup();
  }
}

void TfrmMain::ApplyStartOutcome(const StartOutcome& outcome) {
  lblMessage->SetCaption(outcome.message);
  // The early return leaves the folder, the options and the event button disabled as they were
  // created; ending the program is the one thing offered.
  if (outcome.state == StartState::kFatal) {
    btnEvent->SetCaption(std::string(captions::kStartSetup));
    btnEnd->SetCaption(std::string(captions::kEnd));
    btnEnd->SetEnabled(true);
    return;
  }
  if (outcome.state == StartState::kRecordGone) {
    // Nothing to start: the notice comes by itself and the dialog then closes.
    SetCaption(outcome.title);
    backdrop_.ShowTitle(outcome.title);
    btnEvent->SetCaption(std::string(captions::kStartUnsetup));
    btnEnd->SetCaption(std::string(captions::kEndUnsetup));
    return;
  }
  txtFolder->SetText(outcome.folderText);
  // An uninstall shows the folder but leaves it and the options disabled, as CreateControls made
  // them.
  if (values_.runMode == RunMode::kSetup) {
    txtFolder->SetEnabled(outcome.optionsEnabled);
    btnRefer->SetEnabled(outcome.optionsEnabled);
    chkOverWrite->SetEnabled(outcome.optionsEnabled);
    chkSCutDesktop->SetEnabled(outcome.enabledBoxes.desktop);
    chkSCutStartMenu->SetEnabled(outcome.enabledBoxes.startMenu);
    chkSCutStartUp->SetEnabled(outcome.enabledBoxes.startUp);
    chkSCutSendTo->SetEnabled(outcome.enabledBoxes.sendTo);
  }
  SetCaption(outcome.title);
  backdrop_.ShowTitle(outcome.title);
  // The caption chosen here decides what the first click does. With a readme the first click only
  // hides it and changes the caption to kStartSetup, and the second click starts the run. kFatal
  // and kRecordGone have returned above and are listed just to complete the switch.
  switch (outcome.state) {
    case StartState::kUninstall:
      btnEvent->SetCaption(std::string(captions::kStartUnsetup));
      btnEnd->SetCaption(std::string(captions::kEndUnsetup));
      break;
    case StartState::kReadme:
      btnEvent->SetCaption(std::string(captions::kContinueSetup));
      txtReadme->SetLines(outcome.readmeLines);
      fraReadme->SetCaption(outcome.readmeTitle);
      fraReadme->SetVisible(true);
      break;
    case StartState::kReady:
    case StartState::kFatal:
    case StartState::kRecordGone:
      btnEvent->SetCaption(std::string(captions::kStartSetup));
      break;
  }
  btnEvent->SetEnabled(true);
  btnEnd->SetEnabled(true);
}

// ---- the buttons ----

void TfrmMain::btnEventClick() {
  const std::string& caption = btnEvent->Caption();
  // RunSetup returns only when the run is over. Clicks on kAbort and kContinue therefore arrive
  // nested, from messages pumped while the handler of the starting click is still active.
  if (caption == captions::kStartUnsetup) {
    RunUnSetup();
  } else if (caption == captions::kStartSetup) {
    RunSetup();
  } else if (caption == captions::kAbort) {
    ConfirmAbort();
  } else if (caption == captions::kContinue) {
    btnEvent->SetEnabled(false);  // releases the run that waits for it
  } else if (caption == captions::kContinueSetup) {
    fraReadme->SetVisible(false);
    btnEvent->SetCaption(std::string(captions::kStartSetup));
  }
}

// Unlike AllowClosing this leaves the backdrop disabled, so FormCloseQuery still asks for
// confirmation.
void TfrmMain::btnEndClick() { SetModalResult(platform::mrOk); }

void TfrmMain::btnReferClick() {
  // A cancelled browse leaves the text in the folder field alone.
  if (dlgFolder->Execute()) txtFolder->SetText(AddBackslash(dlgFolder->SelectedPath(), "B"));
}

void TfrmMain::ConfirmAbort() {
  const int answer = ShowBox(
      "ここでセットアップを中断すると，すでにコピー済みのファイルは削除されません．\r"
      "一度，セットアップを完了してから，アンセットアップ（アンインストール）することをおすすめし"
      "ます．\r\r本当にセットアップを中断しますか？",
      "中断の確認", platform::mb::kYesNo | platform::mb::kIconQuestion);
  if (answer != platform::mb::kIdYes) return;
  // This does not stop the run by itself. The run learns of it from ProcessMessagesAndCheckAbort,
  // and a Pause in progress ends early. Closing is allowed at the same time, so the user is not
  // asked a second time.
  values_.abortRequested = true;
  AllowClosing();
}

// ---- closing ----

void TfrmMain::FormCloseQuery(bool& canClose) {
  // An enabled backdrop means that the run has ended or the user has already agreed, so the dialog
  // closes without a box.
  if (backdrop_.Enabled()) return;
  const int answer =
      ShowBox("セットアップ・アンセットアップは終了していません．\r終了してもよろしいですか？",
              "終了確認", platform::mb::kYesNo | platform::mb::kIconQuestion);
  if (answer != platform::mb::kIdYes) {
    canClose = false;
    return;
  }
  AllowClosing();
}

void TfrmMain::FormClose() {
  FinishProgram(values_);
  const std::string logFailure = LogExitCode(values_);
  // In an unattended run the box is left out, because nobody would be there to dismiss it and the
  // program would not end.
  if (!logFailure.empty() && !AnswersByPolicy()) {
    (void)ShowBox("ログファイルに書き込めません：" + logFailure, kDialogCaption,
                  platform::mb::kOk | platform::mb::kIconWarning);
  }
}

void TfrmMain::AllowClosing() {
  // Enabled before the modal result is set, since FormCloseQuery reads this state when the dialog
  // is about to close.
  backdrop_.SetEnabled(true);
  SetModalResult(platform::mrOk);
}

void TfrmMain::EndRun() { AllowClosing(); }

// ---- the runs ----

void TfrmMain::RunSetup() {
  // A flag left over from an earlier abort would stop the new run at its first check.
  values_.abortRequested = false;
  // The folder and the check marks are read once, before the run starts; the run gets them through
  // the request and not from the controls.
  const SetupRequest request =
      MakeSetupRequest(values_, txtFolder->Text(), chkOverWrite->Checked(),
                       {chkSCutDesktop->Checked(), chkSCutStartMenu->Checked(),
                        chkSCutStartUp->Checked(), chkSCutSendTo->Checked()});
  // The qualification is needed because the member RunSetup hides the free function of that name.
  // The call returns when the run has finished, failed or been aborted, and its result becomes the
  // exit code before EndRun closes the dialog.
  values_.exitCode = ExitCodeOf(setup::RunSetup(request, *this).Result());
  EndRun();
}

void TfrmMain::RunUnSetup() {
  // Both buttons go off before messages are pumped below, so a waiting click cannot start a second
  // run or end the dialog.
  btnEvent->SetEnabled(false);
  btnEnd->SetEnabled(false);
  ShowStatus("アンセットアップ（アンインストール）を行っています．．．");
  (void)ProcessMessagesAndCheckAbort();  // a repaint: the uninstall has no abort
  const UninstallOutcome outcome = RunUninstall(MakeUninstallRequest(values_), *this);
  // Copied into values_ because the outcome ends with this method, while FormClose later hands
  // values_ to FinishProgram and LogExitCode.
  values_.programId = outcome.programId;
  values_.exitCode = ExitCodeOf(outcome.Result());
  EndRun();
}

void TfrmMain::TellRecordGone() {
  const UninstallOutcome outcome = RunForGoneRecord(values_.firstArgument, *this);
  values_.exitCode = ExitCodeOf(outcome.Result());
  EndRun();
}

// ---- RunHost ----

void TfrmMain::LockControls() {
  // The button goes back to the start caption but stays disabled until OfferAbort turns it into
  // the abort button.
  btnEvent->SetCaption(std::string(captions::kStartSetup));
  btnEvent->SetEnabled(false);
  btnEnd->SetEnabled(false);
  // The casts give the braced list a single element type; with the different control pointers the
  // list's type could not be deduced.
  for (platform::TControl* control :
       {static_cast<platform::TControl*>(txtFolder), static_cast<platform::TControl*>(btnRefer),
        static_cast<platform::TControl*>(chkOverWrite),
        static_cast<platform::TControl*>(chkSCutDesktop),
        static_cast<platform::TControl*>(chkSCutStartMenu),
        static_cast<platform::TControl*>(chkSCutStartUp),
        static_cast<platform::TControl*>(chkSCutSendTo)}) {
    control->SetEnabled(false);
  }
}

void TfrmMain::OfferAbort() {
  // The caption changes before the button is enabled, so a click can only reach ConfirmAbort and
  // not start another run.
  btnEvent->SetCaption(std::string(captions::kAbort));
  btnEvent->SetEnabled(true);
}

void TfrmMain::ShowStatus(std::string_view text) { lblMessage->SetCaption(std::string(text)); }

void TfrmMain::ShowProgressFrame(bool visible) { fraStatus->SetVisible(visible); }

void TfrmMain::ShowProgress(int percent, std::string_view label) {
  prgStatus->SetPosition(percent);
  lblStatus->SetCaption(std::string(label));
}

bool TfrmMain::ProcessMessagesAndCheckAbort() {
  // The abort click is handled inside this call, so the flag has to be read after it.
  platform::Application().ProcessMessages();
  return values_.abortRequested;
}

void TfrmMain::Pause(int milliseconds) {
  auto& windows = platform::Windows();
  // The clock counts in microseconds: a pause of 200 ms ends 200000 after now. The product is
  // formed in 64 bits, because in a 32-bit int it would overflow above 2147483 ms.
  const std::int64_t until = windows.NowUs() + std::int64_t{milliseconds} * 1000;
  // A confirmed abort ends the pause: the run stops at once, without a step more.
  while (windows.NowUs() < until && !platform::Application().Terminated() &&
         !values_.abortRequested) {
    // The wait may end early when a message arrives. The message is then handled and the loop
    // waits again for the rest of the time, so mouse moves or repaints do not shorten the pause.
    windows.WaitForMessage(until);
    windows.ProcessMessages();
  }
}

int TfrmMain::ShowBox(std::string_view text, std::string_view caption, unsigned flags) {
  return platform::Windows().ShowMessageBox(std::string(text), std::string(caption), flags);
}

// True for kPassive and kSilent alike. ShowBox does not test this itself, so a caller that may run
// unattended has to.
bool TfrmMain::AnswersByPolicy() const { return values_.commandLine.display != Display::kFull; }

Answer TfrmMain::AnswerQuestion(const Question& question) {
  // Comes before the cases below, so an unattended run never reaches the system's restart prompt
  // or a message box.
  if (AnswersByPolicy()) return PolicyAnswer(question.kind);
  switch (question.kind) {
    case QuestionKind::kRestartNow:
      // The switch /NORESTART answers for the user, and the restart prompt is not shown at all.
      if (values_.commandLine.noRestart) return Answer::kNo;
      return platform::shell::AskToRestart(Handle()) ? Answer::kYes : Answer::kNo;
    case QuestionKind::kStartInstalledProgram:
      return Answer::kYes;  // the script asks for it; nothing to ask the user
    default:
      break;
  }
  const std::optional<QuestionBox> box = BoxFor(question);
  // A question for which BoxFor supplies no box counts as agreed.
  if (!box) return Answer::kYes;
  return AnswerOfButton(ShowBox(box->text, box->caption, box->flags));
}

void TfrmMain::ShowFailuresAndWait(std::string_view heading, const std::vector<std::string>& lines,
                                   std::string_view startCaption) {
  // The readme frame is borrowed for the failure list. The enabled state of btnEvent is the signal
  // between the click and this loop: it is set here, btnEventClick clears it under the caption
  // kContinue, and the loop then ends.
  txtReadme->SetLines(lines);
  fraReadme->SetCaption(std::string(heading));
  fraReadme->SetVisible(true);
  btnEvent->SetCaption(std::string(captions::kContinue));
  btnEvent->SetEnabled(true);
  // A program that is told to end stops waiting as well: the dialog must never hang.
  while (btnEvent->Enabled() && !platform::Application().Terminated()) Pause(kHandshakeWaitMs);
  // The caller's caption comes back with the button disabled, so a second click on the continue
  // button has no effect.
  btnEvent->SetCaption(std::string(startCaption));
  btnEvent->SetEnabled(false);
  fraReadme->SetVisible(false);
}

}  // namespace setup
