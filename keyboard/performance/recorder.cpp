/*
 * Writes a take into the document as text lines while the take is recorded. Presses and releases
 * turn the tick counters into pause and length lines, and setting changes go in between. The line
 * count is raised before the lines are appended, so a view told of a line already finds it
 * counted.
 */
#include "keyboard/performance/recorder.h"

#include "keyboard/record/record_format.h"

namespace melodan::performance {

void Recorder::StartTake(std::int32_t device, const std::string& channelText,
                         const std::string& volumeText) {
  const bool wasModified = document_.Modified();
  recording_ = true;
  takeStart_ = lineCount_;
  lineCount_ += 3;
  document_.Append(record::SettingLine(record::kDevice, device));
  document_.Append(record::kChannel + channelText);
  document_.Append(record::kVelocity + volumeText);
  gapTicks_ = 0;
  heldNote_ = -1;
  // Append has set the flag, so an unmodified record gets it cleared again.
  if (!wasModified) document_.SetModified(false);
}

void Recorder::NotePressed(int note) {
  if (!recording_) return;
  // Three ticks, for example, give (3 + 1) × 50 = 200 ms.
  int pause = (gapTicks_ + 1) * 50;
  if (heldNote_ >= 0) {
    // The pause counter has not run since the held note began: its value is an older pause's.
    NoteReleased(heldNote_);
    pause = 0;
  }
  lineCount_ += 2;
  document_.Append(record::SettingLine(record::kPause, pause));
  document_.Append(record::NoteOnLine(note));
  heldNote_ = note;
}

void Recorder::NoteReleased(int note) {
  if (!recording_) return;
  heldNote_ = -1;
  lineCount_ += 2;
  document_.Append(record::SettingLine(record::kLength, (noteTicks_ + 1) * 50));
  document_.Append(record::NoteOffLine(note));
}

void Recorder::SettingChanged(const char* key, const std::string& valueText) {
  if (!recording_) return;
  const int last = lineCount_ - 1;
  // A replacement deletes one line and appends one, so the count stays.
  if (!record::HasKey(document_.Line(last), key)) {
    lineCount_ += 1;
  } else {
    document_.Delete(last);
  }
  document_.Append(key + valueText);
}

void Recorder::ProgramChosen(int program) {
  SettingChanged(record::kProgram, std::to_string(program + 1));
}

void Recorder::DeviceChosen(std::int32_t device) {
  if (!recording_) return;
  lineCount_ += 1;
  document_.Append(record::SettingLine(record::kDevice, device));
}

void Recorder::Cancel() {
  // Going backwards keeps the lower indexes valid; with no take pending nothing is deleted.
  for (int i = lineCount_ - 1; i >= takeStart_; --i) document_.Delete(i);
  lineCount_ = takeStart_;
}

}  // namespace melodan::performance
