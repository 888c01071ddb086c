// Playback as the window shows it: the session's state applied to the controls and the colour,
// the player's alarm on a timer of the window, the device held and released for runs; check,
// play, loop play, loop stop, confirm and cancel handed to the session.

#include "keyboard/window/keyboard_window.h"
#include "platform/ui/window_system.h"

namespace melodan {

namespace {

platform::TColor ColourOf(performance::SessionColour colour) {
  switch (colour) {
    case performance::SessionColour::kGrey:
      return colors::kGrey;
    case performance::SessionColour::kOlive:
      return colors::kOlive;
    case performance::SessionColour::kPurple:
      return colors::kPurple;
    case performance::SessionColour::kMaroon:
      return colors::kMaroon;
    case performance::SessionColour::kNavy:
      break;
  }
  return colors::kNavy;
}

}  // namespace

void KeyboardWindow::ShowState(const performance::SessionState& state) {
  const performance::SessionControls c = performance::ControlsFor(state);
  recordButton->SetEnabled(c.record);
  checkButton->SetEnabled(c.check);
  confirmButton->SetEnabled(c.confirm);
  cancelButton->SetEnabled(c.cancel);
  playButton->SetEnabled(c.play);
  fileInButton->SetEnabled(c.fileIn);
  fileOutButton->SetEnabled(c.fileOut);
  loopPlayButton->SetEnabled(c.loopPlay);
  loopStopButton->SetEnabled(c.loopStop);
  // The speed starts at 100 whenever the bar is offered or taken away.
  if (speedBar->Enabled() != c.speedBar) SetSpeedBar(c.speedBar);
  deviceList->SetEnabled(c.devices);
  channelUpDown->SetEnabled(c.devices);
  volumeUpDown->SetEnabled(c.devices);
  SetColor(ColourOf(c.colour));
}

std::int64_t KeyboardWindow::NowUs() { return platform::Windows().NowUs(); }

void KeyboardWindow::WakeAt(std::int64_t dueUs) { playTimer->FireOnceAt(dueUs); }

void KeyboardWindow::CancelWake() { playTimer->SetInterval(0); }

void KeyboardWindow::ReleaseDevice() { midiOut->SetActive(false); }

void KeyboardWindow::HoldDevice() {
  if (!midiOut->Active()) {
    MidiClick();
  } else {
    SendShownInstrument();
  }
}

void KeyboardWindow::CheckClick() { session_->Check(); }

void KeyboardWindow::PlayClick() { session_->Play(); }

void KeyboardWindow::LoopPlayClick() { session_->LoopPlay(); }

void KeyboardWindow::LoopStopClick() { session_->LoopStop(); }

void KeyboardWindow::SetSpeedBar(bool enabled) {
  speedBar->SetEnabled(enabled);
  speedBar->SetPosition(100);
  player_->SetSpeedPercent(speedBar->Position());
}

void KeyboardWindow::SpeedChange() { player_->SetSpeedPercent(speedBar->Position()); }

// Back from the record layout when a take is confirmed or cancelled.
void KeyboardWindow::EnterNormalLayout() {
  SetClientHeight(SavedHeight);
  sizeBar->SetVisible(true);
  deviceList->SetBounds(deviceList->Left(), deviceList->Top(), 65, 20);
  channelUpDown->SetVisible(true);
  volumeUpDown->SetVisible(true);
}

void KeyboardWindow::ConfirmClick() {
  EnterNormalLayout();
  recorder_.Confirm();
  session_->Confirmed();
}

void KeyboardWindow::CancelClick() {
  recorder_.Cancel();
  EnterNormalLayout();
  session_->Cancelled();
}

}  // namespace melodan
