#pragma once
// The keyboard session's state as one value, and the one table that says what the window shows
// in each: which controls can be used and the background colour. The window applies a state
// through ControlsFor and nothing else; no handler reads a control or a colour back to learn
// where the session is.

#include <cstdint>

namespace melodan::performance {

enum class SessionMode : std::uint8_t {
  kIdle,        // nothing pending: the normal layout
  kTaking,      // a take is recorded
  kChecking,    // a check run plays the take (and the silence before it)
  kReviewed,    // the take was checked: it can be confirmed or cancelled
  kPlaying,     // a play run over the whole record
  kTakePlayed,  // played while a take was pending: the take must be checked again
  kLoopPass,    // a pass of loop play runs
  kLoopPause,   // the pause between two passes
};

struct SessionState {
  SessionMode mode = SessionMode::kIdle;
  // kTaking: the pause counter stopped by a right press, until the next note.
  bool pauseHeld = false;
  // A run stopped at a line it could not read (or at a device it could not acquire): the
  // window stays as the run left it, nothing plays on.
  bool halted = false;
  // kPlaying: the run began while a take was pending (file input stays off during it).
  bool takePending = false;
  // What the record offers once nothing runs; set as the record gains content, never taken
  // back until the program ends.
  bool playOffered = false;
  bool loopOffered = false;
  bool saveOffered = false;
  // After loop play the device list and the up-downs stay off until the next run ends.
  bool devicesLocked = false;
  bool operator==(const SessionState&) const = default;
};

enum class SessionColour : std::uint8_t { kNavy, kGrey, kOlive, kPurple, kMaroon };

// What each control offers in a state: true = enabled.
struct SessionControls {
  bool record = false;
  bool check = false;
  bool confirm = false;
  bool cancel = false;
  bool play = false;
  bool fileIn = false;
  bool fileOut = false;
  bool loopPlay = false;
  bool loopStop = false;
  bool speedBar = false;
  bool devices = false;  // the device list and both up-downs
  SessionColour colour = SessionColour::kNavy;
  bool operator==(const SessionControls&) const = default;
};

SessionControls ControlsFor(const SessionState& state);

}  // namespace melodan::performance
