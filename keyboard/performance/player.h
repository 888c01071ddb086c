#pragma once
// The player: plays the record's lines through the note player, waiting the recorded times
// scaled by the speed. It is a scheduler, not a loop: it plays lines until it meets a wait, asks
// its host to wake it when the wait is over and returns; the host's message loop goes on
// handling the window meanwhile and calls Due() at that time. So nothing runs nested inside a
// run, and the user's loop stop, the close, a file read or a key press simply happen between
// two of its steps.
//
// Besides runs it keeps plain pauses of its listener's flow (the silence before a check, the
// pause between loop passes) on the same clock. Each wait lasts from the moment it begins, as
// the record was timed: what handling the lines between waits takes is not made up, and a wait
// ends at the first look past its time.
//
// A line whose number field is no integer stops the run with the platform's conversion message,
// thrown as platform::Exception from the call that met it, for the default error display; the
// run is over then and the listener is not told of an end.

#include <cstdint>
#include <optional>
#include <string>

#include "keyboard/performance/note_player.h"
#include "keyboard/performance/record_document.h"
#include "keyboard/performance/recorder.h"

namespace melodan::performance {

// The clock the player waits on, and its one alarm.
class PlayerHost {
 public:
  virtual ~PlayerHost() = default;
  virtual std::int64_t NowUs() = 0;
  // Call Player::Due() at the first look at or after `dueUs`; replaces an alarm set before.
  virtual void WakeAt(std::int64_t dueUs) = 0;
  virtual void CancelWake() = 0;
};

// Who hears of the ends of runs and pauses.
class PlayerListener {
 public:
  virtual ~PlayerListener() = default;
  // The run played its last line, or it was stopped (after the wait it was in).
  virtual void RunEnded() = 0;
  virtual void PauseOver() = 0;
};

class Player {
 public:
  Player(const RecordDocument& document, Recorder& recorder, NotePlayer& notes, PlayerHost& host)
      : document_(document), recorder_(recorder), notes_(notes), host_(host) {}

  void SetListener(PlayerListener* listener) { listener_ = listener; }

  // Plays from line `first` while lines remain and the run may go on. The recorder's
  // LineCount is set from the document first and read anew before each line, so that a file
  // read during the run is played from the current index up to its new count.
  void Run(int first);
  // A pause of `ms` of the listener's flow (not scaled by the speed).
  void Pause(int ms);
  // The host's alarm came.
  void Due();
  // Ends whatever is scheduled without telling the listener (the program closes).
  void Abandon();

  // A run (or a loop of runs) may go on; Stop ends a run before its next line.
  bool Running() const { return running_; }
  void Stop() { running_ = false; }
  // Something is scheduled: a run between its lines, or a pause.
  bool Busy() const { return step_ != Step::kNone; }
  // Each wait lasts (recorded ms × SpeedPercent) div 100: 25 four times as fast, 200 half.
  int SpeedPercent() const { return speedPercent_; }
  void SetSpeedPercent(int percent) { speedPercent_ = percent; }

  // Plays one line; a wait line gives its length in ms scaled by the speed.
  std::optional<int> PlayLine(const std::string& line);

 private:
  enum class Step { kNone, kRunWait, kPause };
  // Plays lines from next_ until a wait begins or the run ends.
  void Continue();
  void WaitFor(int ms, Step step);

  const RecordDocument& document_;
  Recorder& recorder_;
  NotePlayer& notes_;
  PlayerHost& host_;
  PlayerListener* listener_ = nullptr;
  bool running_ = false;
  int speedPercent_ = 100;
  Step step_ = Step::kNone;
  int next_ = 0;  // the run's next line
};

}  // namespace melodan::performance
