// Playback: one run over the record's lines through the note creator, waiting the recorded
// times scaled by the speed bar; play, loop play, loop stop, confirm and cancel.

#include <algorithm>

#include "keyboard/record/record_format.h"
#include "keyboard/window/keyboard_window.h"
#include "platform/core/exception.h"
#include "platform/core/services.h"
#include "platform/ui/application.h"

namespace melodan {

void KeyboardWindow::Delay(int ms) {
  // Waits on the 1 ms clock and keeps the window responsive; the processor sleeps between
  // messages. The wait ends at the first look past its deadline.
  auto& windows = platform::Windows();
  const std::int64_t deadline = windows.NowUs() + std::int64_t{ms} * 1000;
  for (;;) {
    platform::Application().ProcessMessages();
    if (windows.NowUs() > deadline || platform::Application().Terminated()) return;
    windows.WaitForMessage(std::min(deadline + 1, platform::TTimer::NextDueUs()));
  }
}

void KeyboardWindow::CheckClick() {
  if (Color() != colors::kMaroon) SetColor(colors::kPurple);
  recorder_.StopRecording();
  for (platform::TControl* c : std::initializer_list<platform::TControl*>{
           deviceList, channelUpDown, volumeUpDown, confirmButton, cancelButton, checkButton,
           playButton}) {
    c->SetEnabled(false);
  }
  int first;
  if (!player_->Whole()) {
    midiOut->SetActive(false);
    Delay(1500);
    MidiClick();
    first = recorder_.TakeStart();
  } else {
    first = 1;
    if (!midiOut->Active()) {
      MidiClick();
    } else {
      SendShownInstrument();
    }
  }
  player_->Run(first);
  if (!player_->Whole()) {
    for (TButton* b : {checkButton, confirmButton, cancelButton}) b->SetEnabled(true);
  } else {
    checkButton->SetEnabled(true);
  }
  playButton->SetEnabled(true);
  SetColor(colors::kNavy);
  for (platform::TControl* c :
       std::initializer_list<platform::TControl*>{deviceList, channelUpDown, volumeUpDown}) {
    c->SetEnabled(true);
  }
}

void KeyboardWindow::SetSpeedBar(bool enabled) {
  speedBar->SetEnabled(enabled);
  speedBar->SetPosition(100);
  player_->SetSpeedPercent(speedBar->Position());
}

void KeyboardWindow::SpeedChange() { player_->SetSpeedPercent(speedBar->Position()); }

void KeyboardWindow::PlayClick() {
  SetColor(colors::kMaroon);
  for (TButton* b : {recordButton, checkButton, loopPlayButton}) b->SetEnabled(false);
  player_->SetWhole(true);
  SetSpeedBar(true);
  CheckClick();
  player_->SetWhole(false);
  SetSpeedBar(false);
  if (recorder_.TakePending()) {
    checkButton->SetEnabled(true);
    recordButton->SetEnabled(false);
    playButton->SetEnabled(false);
  } else {
    checkButton->SetEnabled(false);
    for (TButton* b : {recordButton, playButton, loopPlayButton}) b->SetEnabled(true);
  }
  SetColor(colors::kNavy);
}

void KeyboardWindow::LoopPlayClick() {
  loopPlayButton->SetEnabled(false);
  loopStopButton->SetEnabled(true);
  fileInButton->SetEnabled(false);
  SetSpeedBar(true);
  player_->Loop([this] {
    SetColor(colors::kMaroon);
    recordButton->SetEnabled(false);
    player_->SetWhole(true);
    CheckClick();
    checkButton->SetEnabled(false);
    playButton->SetEnabled(false);
    SetColor(colors::kNavy);
  });
  player_->SetWhole(false);
  SetSpeedBar(false);
  for (platform::TControl* c : std::initializer_list<platform::TControl*>{
           deviceList, channelUpDown, volumeUpDown, confirmButton, cancelButton, checkButton}) {
    c->SetEnabled(false);
  }
  playButton->SetEnabled(true);
  SetColor(colors::kNavy);
  loopPlayButton->SetEnabled(true);
  loopStopButton->SetEnabled(false);
  fileInButton->SetEnabled(true);
  recordButton->SetEnabled(true);
}

void KeyboardWindow::LoopStopClick() { player_->Stop(); }

// Back from the record layout when a take is confirmed or cancelled; the take buttons go off.
void KeyboardWindow::EnterNormalLayout() {
  SetClientHeight(SavedHeight);
  sizeBar->SetVisible(true);
  recordButton->SetEnabled(true);
  deviceList->SetBounds(deviceList->Left(), deviceList->Top(), 65, 20);
  channelUpDown->SetVisible(true);
  volumeUpDown->SetVisible(true);
  for (TButton* b : {confirmButton, cancelButton, checkButton}) b->SetEnabled(false);
}

void KeyboardWindow::ConfirmClick() {
  EnterNormalLayout();
  recorder_.Confirm();
  for (TButton* b : {fileInButton, fileOutButton, loopPlayButton}) b->SetEnabled(true);
}

void KeyboardWindow::CancelClick() {
  recorder_.Cancel();
  EnterNormalLayout();
  fileInButton->SetEnabled(true);
  loopPlayButton->SetEnabled(true);
}

}  // namespace melodan
