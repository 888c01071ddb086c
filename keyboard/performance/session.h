#pragma once
// The keyboard session: the one state machine of what the window is doing (idle, a take being
// recorded, a check, play, loop play, and the states between them) with every transition the
// user's actions and the runs' ends make. It drives the player's runs and pauses and tells its
// host the new state after each transition; the host shows it through ControlsFor. The
// controls the table turns off are the only guard against an action out of place: a transition
// is only called where its control is offered.
//
// A run that fails (a line that is no integer, a device that cannot be acquired) leaves the
// session halted in the mode it was in, and the error goes on to the caller.

#include <cstdint>
#include <string>

#include "keyboard/performance/player.h"
#include "keyboard/performance/recorder.h"
#include "keyboard/performance/session_state.h"

namespace melodan::performance {

// What the session needs of the window (the player has its own host for the clock).
class SessionHost {
 public:
  virtual ~SessionHost() = default;
  // Shows a new state (controls and colour, through ControlsFor).
  virtual void ShowState(const SessionState& state) = 0;
  // Releases the device: its reset silences every note.
  virtual void ReleaseDevice() = 0;
  // Acquires the device as a click of "MIDI取得" does when it is not held; either way it then
  // plays the instrument shown. Throws the drain's error when the device cannot be acquired.
  virtual void HoldDevice() = 0;
};

class Session : private PlayerListener {
 public:
  static constexpr int kCheckSilenceMs = 1500;
  static constexpr int kLoopPauseMs = 4000;

  Session(Recorder& recorder, Player& player, SessionHost& host);

  const SessionState& State() const { return state_; }
  // A run or a pause is scheduled (the host's alarm will come).
  bool Busy() const { return player_.Busy(); }

  // Start-up: idle, nothing offered yet.
  void StartUp();
  // "記録": a take begins with its setting lines.
  void Record(std::int32_t device, const std::string& channelText, const std::string& volumeText);
  // A right press on the keyboard: while taking, the pause counter stops until the next note.
  // True when the session took it.
  bool RightPress();
  void NotePressed();
  // "確認": silence, the device acquired again, the take played.
  void Check();
  // "再生": the whole record once.
  void Play();
  // "ループ再生" and "ループ停止".
  void LoopPlay();
  void LoopStop() { player_.Stop(); }
  // "確定" and "取消", after the window has kept or deleted the take's lines.
  void Confirmed();
  void Cancelled();
  // File input: a record read and accepted; or the dialog cancelled or the question answered No.
  void RecordRead();
  void RecordNotRead();
  // The close: whatever runs stops before its next line.
  void Closing() { player_.Stop(); }
  // The host's alarm came.
  void Due();

 private:
  enum class Pause { kNone, kCheckSilence, kLoop };
  void RunEnded() override;
  void PauseOver() override;
  void Enter(SessionMode mode);
  void StartPass();
  // Holds the device and runs from `first`; a failure halts the session.
  void RunFrom(int first);
  template <typename Action>
  void HaltOnError(Action action);

  Recorder& recorder_;
  Player& player_;
  SessionHost& host_;
  SessionState state_;
  Pause pause_ = Pause::kNone;
};

}  // namespace melodan::performance
