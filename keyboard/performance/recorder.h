#pragma once
// The recorder: a take's place in the record and its timing. A take begins with three setting
// lines (device, channel, volume); each key press adds a pause and a note-on line, each release
// a length and a note-off line; channel and volume changes add a setting line or replace the
// last one when it has the same key. Times are counted in 50 ms ticks by the window's two timers
// (NoteTick, GapTick) and written as (ticks + 1) × 50 ms, at most 60050.
//
// LineCount is the number of lines as the recorder counts them, kept in step with the lines it
// adds; touch-ups in the view do not change it, so it is set from the document at the start of
// every playback run and after a file is read. TakeStart is the first line of the take that has
// not been confirmed; equal to LineCount when no take is pending.

#include <cstdint>
#include <string>

#include "keyboard/performance/record_document.h"

namespace melodan::performance {

class Recorder {
 public:
  static constexpr int kMaxTicks = 1200;  // 60 s

  explicit Recorder(RecordDocument& document) : document_(document) {}

  bool Recording() const { return recording_; }
  // A playback run ends the take being recorded; the take stays pending.
  void StopRecording() { recording_ = false; }
  int LineCount() const { return lineCount_; }
  void SetLineCount(int count) { lineCount_ = count; }
  int TakeStart() const { return takeStart_; }
  bool TakePending() const { return takeStart_ < lineCount_; }

  // The timers: a press restarts the note length, a release the pause.
  int NoteTicks() const { return noteTicks_; }
  int GapTicks() const { return gapTicks_; }
  void NoteTick() {
    if (noteTicks_ < kMaxTicks) noteTicks_ += 1;
  }
  void GapTick() {
    if (gapTicks_ < kMaxTicks) gapTicks_ += 1;
  }
  void RestartNoteTicks() { noteTicks_ = 0; }
  void RestartGapTicks() { gapTicks_ = 0; }

  // Starts a take after the lines there are: its three setting lines, as the displays show the
  // values. The setting lines alone do not make the record modified.
  void StartTake(std::int32_t device, const std::string& channelText,
                 const std::string& volumeText);
  // While recording: the pause since the last release and the note-on line of `note`. Pressed
  // while another note is held (legato), the held note ends first with its length and note-off
  // line, and the new one follows after a pause of 0. Call it before the note's ticks restart.
  void NotePressed(int note);
  // While recording: the note's length and the note-off line of `note`.
  void NoteReleased(int note);
  // While recording: a channel or volume line, replacing the line at LineCount − 1 when it has
  // the same key, so that a run of changes leaves one line with the final value.
  void SettingChanged(const char* key, const std::string& valueText);
  // While recording: a program chosen from the instrument list (0..127), as a line of its own
  // with the number people use (1..128); a run of choices leaves the last.
  void ProgramChosen(int program);
  // While recording: the newly chosen device.
  void DeviceChosen(std::int32_t device);

  // The take becomes part of the record.
  void Confirm() { takeStart_ = lineCount_; }
  // Deletes the take's lines (TakeStart to LineCount − 1, from the last backwards).
  void Cancel();
  // A record was read: its lines count as confirmed.
  void Loaded() { takeStart_ = lineCount_ = document_.Count(); }

 private:
  RecordDocument& document_;
  bool recording_ = false;
  int lineCount_ = 1;
  int takeStart_ = 0;
  int noteTicks_ = 0;
  int gapTicks_ = 0;
  int heldNote_ = -1;  // the note pressed in this take and not yet released
};

}  // namespace melodan::performance
