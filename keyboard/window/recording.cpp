// Recording a take: three setting lines, then a pause and a note-on line per press and a length
// and a note-off line per release, timed in 50 ms ticks by two timers.

#include "keyboard/record/record_format.h"
#include "keyboard/window/keyboard_window.h"

namespace melodan {

namespace {
constexpr int kMaxTicks = 1200;  // 60 s: longer pauses and notes are written as 60050 ms
}  // namespace

void KeyboardWindow::AppendLine(const std::string& line) { recordView->Add(line); }

void KeyboardWindow::RecordClick() {
  SetColor(colors::kGrey);
  const bool wasModified = recordView->Modified();
  SavedHeight = ClientHeight();
  SetClientHeight(280);
  sizeBar->SetVisible(false);
  deviceList->SetBounds(deviceList->Left(), deviceList->Top(), 0, 0);
  channelUpDown->SetVisible(false);
  volumeUpDown->SetVisible(false);
  Recording = true;
  TakeStart = LineCount;
  LineCount += 3;
  AppendLine(record::SettingLine(record::kDevice, deviceList->DevN()));
  AppendLine(record::kChannel + channelDisplay->Caption());
  AppendLine(record::kVelocity + volumeDisplay->Caption());
  GapTicks = 0;
  gapTimer->SetInterval(50);
  recordButton->SetEnabled(false);
  checkButton->SetEnabled(true);
  playButton->SetEnabled(true);
  if (!wasModified) recordView->SetModified(false);
  fileInButton->SetEnabled(false);
  loopPlayButton->SetEnabled(false);
  loopStopButton->SetEnabled(false);
}

void KeyboardWindow::NoteTimerTick() {
  if (NoteTicks < kMaxTicks) NoteTicks += 1;
}

void KeyboardWindow::GapTimerTick() {
  if (GapTicks < kMaxTicks) GapTicks += 1;
}

void KeyboardWindow::RecordSetting(const char* key, const std::string& value) {
  // A run of changes leaves one line with the final value.
  const int last = LineCount - 1;
  if (!record::HasKey(recordView->Line(last), key)) {
    LineCount += 1;
  } else {
    recordView->Delete(last);
  }
  AppendLine(key + value);
}

}  // namespace melodan
