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

void KeyboardWindow::PlayLine(int index) {
  const record::ParsedLine line = record::Parse(recordView->Line(index));
  if (!line.ok) throw platform::Exception("'" + line.numberText + "' は整数ではありません");
  if (line.key == record::kNoteOn) {
    noteCreator->NoteOff();
    noteCreator->SetNN(static_cast<std::uint8_t>(line.value));
    noteCreator->NoteOn();
  } else if (line.key == record::kNoteOff) {
    noteCreator->NoteOff();
  } else if (line.key == record::kLength || line.key == record::kPause) {
    Delay(static_cast<int>(static_cast<std::int64_t>(line.value) * SpeedPercent / 100));
  } else if (line.key == record::kChannel) {
    noteCreator->SetCh(static_cast<std::uint8_t>(line.value));
  } else if (line.key == record::kVelocity) {
    noteCreator->SetVel(static_cast<std::uint8_t>(line.value));
  }
}

void KeyboardWindow::CheckClick() {
  if (Color() != colors::kMaroon) SetColor(colors::kPurple);
  Recording = false;
  for (platform::TControl* c : std::initializer_list<platform::TControl*>{
           deviceList, channelUpDown, volumeUpDown, confirmButton, cancelButton, checkButton,
           playButton}) {
    c->SetEnabled(false);
  }
  int first;
  if (!PlayWhole) {
    midiOut->SetActive(false);
    Delay(1500);
    MidiClick();
    first = TakeStart;
  } else {
    first = 1;
    if (!midiOut->Active()) MidiClick();
  }
  Running = true;
  LineCount = recordView->Count();
  // LineCount is read anew for every line: a file read during the run changes it.
  for (int i = first; i < LineCount && Running; ++i) PlayLine(i);
  if (!PlayWhole) {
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
  SpeedPercent = speedBar->Position();
}

void KeyboardWindow::SpeedChange() { SpeedPercent = speedBar->Position(); }

void KeyboardWindow::PlayClick() {
  SetColor(colors::kMaroon);
  for (TButton* b : {recordButton, checkButton, loopPlayButton}) b->SetEnabled(false);
  PlayWhole = true;
  SetSpeedBar(true);
  CheckClick();
  PlayWhole = false;
  SetSpeedBar(false);
  if (TakeStart < LineCount) {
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
  Running = true;
  SetSpeedBar(true);
  while (Running) {
    SetColor(colors::kMaroon);
    recordButton->SetEnabled(false);
    PlayWhole = true;
    CheckClick();
    checkButton->SetEnabled(false);
    playButton->SetEnabled(false);
    SetColor(colors::kNavy);
    Delay(4000);
  }
  PlayWhole = false;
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

void KeyboardWindow::LoopStopClick() { Running = false; }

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
  TakeStart = LineCount;
  for (TButton* b : {fileInButton, fileOutButton, loopPlayButton}) b->SetEnabled(true);
}

void KeyboardWindow::CancelClick() {
  for (int i = LineCount - 1; i >= TakeStart; --i) recordView->Delete(i);
  EnterNormalLayout();
  LineCount = TakeStart;
  fileInButton->SetEnabled(true);
  loopPlayButton->SetEnabled(true);
}

}  // namespace melodan
