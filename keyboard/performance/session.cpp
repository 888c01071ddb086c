#include "keyboard/performance/session.h"

namespace melodan::performance {

Session::Session(Recorder& recorder, Player& player, SessionHost& host)
    : recorder_(recorder), player_(player), host_(host) {
  player_.SetListener(this);
}

template <typename Action>
void Session::HaltOnError(Action action) {
  try {
    action();
  } catch (...) {
    // The window stays as the run left it: its colour and the controls it turned off.
    state_.halted = true;
    throw;
  }
}

void Session::Enter(SessionMode mode) {
  state_.mode = mode;
  state_.halted = false;
  host_.ShowState(state_);
}

void Session::StartUp() {
  state_ = SessionState{};
  pause_ = Pause::kNone;
  host_.ShowState(state_);
}

void Session::Record(std::int32_t device, const std::string& channelText,
                     const std::string& volumeText) {
  recorder_.StartTake(device, channelText, volumeText);
  state_.pauseHeld = false;
  state_.playOffered = true;
  Enter(SessionMode::kTaking);
}

bool Session::RightPress() {
  if (state_.mode != SessionMode::kTaking) return false;
  state_.pauseHeld = true;
  host_.ShowState(state_);
  return true;
}

void Session::NotePressed() {
  if (state_.mode != SessionMode::kTaking || !state_.pauseHeld) return;
  state_.pauseHeld = false;
  host_.ShowState(state_);
}

void Session::Check() {
  // Any run ends the take being recorded; the take stays pending.
  recorder_.StopRecording();
  state_.pauseHeld = false;
  Enter(SessionMode::kChecking);
  host_.ReleaseDevice();
  pause_ = Pause::kCheckSilence;
  player_.Pause(kCheckSilenceMs);
}

void Session::Play() {
  recorder_.StopRecording();
  state_.pauseHeld = false;
  state_.takePending = recorder_.TakePending();
  Enter(SessionMode::kPlaying);
  RunFrom(1);
}

void Session::LoopPlay() { StartPass(); }

void Session::StartPass() {
  Enter(SessionMode::kLoopPass);
  RunFrom(1);
}

void Session::RunFrom(int first) {
  HaltOnError([&] {
    host_.HoldDevice();
    player_.Run(first);
  });
}

void Session::Due() {
  HaltOnError([&] { player_.Due(); });
}

void Session::RunEnded() {
  // The end of every run gives the device list and the up-downs back.
  state_.devicesLocked = false;
  switch (state_.mode) {
    case SessionMode::kChecking:
      Enter(SessionMode::kReviewed);
      break;
    case SessionMode::kPlaying:
      if (recorder_.TakePending()) {
        Enter(SessionMode::kTakePlayed);
      } else {
        state_.playOffered = state_.loopOffered = true;
        Enter(SessionMode::kIdle);
      }
      break;
    case SessionMode::kLoopPass:
      Enter(SessionMode::kLoopPause);
      pause_ = Pause::kLoop;
      player_.Pause(kLoopPauseMs);
      break;
    default:
      break;
  }
}

void Session::PauseOver() {
  const Pause pause = pause_;
  pause_ = Pause::kNone;
  if (pause == Pause::kCheckSilence) {
    RunFrom(recorder_.TakeStart());
  } else if (pause == Pause::kLoop) {
    if (player_.Running()) {
      StartPass();
      return;
    }
    // The loop ends; the devices stay off until the next run.
    state_.devicesLocked = true;
    state_.playOffered = state_.loopOffered = true;
    Enter(SessionMode::kIdle);
  }
}

void Session::Confirmed() {
  state_.playOffered = state_.loopOffered = state_.saveOffered = true;
  Enter(SessionMode::kIdle);
}

void Session::Cancelled() {
  state_.playOffered = state_.loopOffered = true;
  Enter(SessionMode::kIdle);
}

void Session::RecordRead() {
  state_.playOffered = state_.loopOffered = state_.saveOffered = true;
  // A run going on plays the new lines; one that stopped at a bad line is over now.
  if (state_.mode == SessionMode::kIdle || state_.halted) {
    Enter(SessionMode::kIdle);
  } else {
    host_.ShowState(state_);
  }
}

void Session::RecordNotRead() {
  state_.loopOffered = true;
  host_.ShowState(state_);
}

}  // namespace melodan::performance
