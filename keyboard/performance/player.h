#pragma once
// The player: plays the record's lines through the note player, waiting the recorded times
// scaled by the speed, once from a given line or in a loop of passes 4 seconds apart. Waiting is
// the host's: the window keeps handling its messages meanwhile, so other handlers (loop stop,
// the close, file input, key presses) run nested inside a run; they stop it through Stop().
//
// A line whose number field is no integer stops the run with the platform's conversion message,
// thrown as platform::Exception for the default error display.

#include <functional>
#include <string>

#include "keyboard/performance/note_player.h"
#include "keyboard/performance/record_document.h"
#include "keyboard/performance/recorder.h"

namespace melodan::performance {

// What the player needs of the window.
class PlayerHost {
 public:
  virtual ~PlayerHost() = default;
  // Waits `ms` milliseconds while the window goes on handling its messages.
  virtual void Wait(int ms) = 0;
};

class Player {
 public:
  static constexpr int kLoopPauseMs = 4000;

  Player(const RecordDocument& document, Recorder& recorder, NotePlayer& notes, PlayerHost& host)
      : document_(document), recorder_(recorder), notes_(notes), host_(host) {}

  // Plays from line `first` while lines remain and the run may go on. The recorder's
  // LineCount is set from the document first and read anew before each line, so that a file
  // read during the run is played from the current index up to its new count.
  void Run(int first);
  // Passes separated by the loop pause, until Stop().
  void Loop(const std::function<void()>& pass);
  void PlayLine(const std::string& line);

  bool Running() const { return running_; }
  void Stop() { running_ = false; }
  // The run plays the whole record (play and loop), not only the take.
  bool Whole() const { return whole_; }
  void SetWhole(bool value) { whole_ = value; }
  // Each wait lasts (recorded ms × SpeedPercent) div 100: 25 four times as fast, 200 half.
  int SpeedPercent() const { return speedPercent_; }
  void SetSpeedPercent(int percent) { speedPercent_ = percent; }

 private:
  const RecordDocument& document_;
  Recorder& recorder_;
  NotePlayer& notes_;
  PlayerHost& host_;
  bool running_ = false;
  bool whole_ = false;
  int speedPercent_ = 100;
};

}  // namespace melodan::performance
