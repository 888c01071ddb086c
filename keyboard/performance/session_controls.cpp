#include <array>

#include "keyboard/performance/session_state.h"

namespace melodan::performance {

namespace {

// One row per mode, the controls in the order of SessionControls. '1' on, '0' off, or the
// state's flag that decides: 'P' playOffered, 'L' loopOffered, 'S' saveOffered, 'D' the devices
// not locked, 'T' no take pending.
struct Row {
  SessionMode mode;
  //  記録 確認 確定 取消 再生 ﾌｧｲﾙ入力 ﾌｧｲﾙ出力 ループ再生 ループ停止 speed devices
  const char* controls;
  SessionColour colour;
};

constexpr std::array<Row, 8> kRows{{
    {SessionMode::kIdle, "1000P1SL00D", SessionColour::kNavy},
    {SessionMode::kTaking, "010010S000D", SessionColour::kGrey},
    {SessionMode::kChecking, "000000S0000", SessionColour::kPurple},
    {SessionMode::kReviewed, "011110S0001", SessionColour::kNavy},
    {SessionMode::kPlaying, "00000TS0010", SessionColour::kMaroon},
    {SessionMode::kTakePlayed, "010000S0001", SessionColour::kNavy},
    {SessionMode::kLoopPass, "000000S0110", SessionColour::kMaroon},
    {SessionMode::kLoopPause, "000000S0111", SessionColour::kNavy},
}};

constexpr bool RowsInModeOrder() {
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    if (static_cast<std::size_t>(kRows[i].mode) != i) return false;
  }
  return true;
}
static_assert(RowsInModeOrder(), "one row per mode, in the order of SessionMode");

bool Cell(char cell, const SessionState& state) {
  switch (cell) {
    case '1':
      return true;
    case 'P':
      return state.playOffered;
    case 'L':
      return state.loopOffered;
    case 'S':
      return state.saveOffered;
    case 'D':
      return !state.devicesLocked;
    case 'T':
      return !state.takePending;
    default:
      return false;
  }
}

}  // namespace

SessionControls ControlsFor(const SessionState& state) {
  const Row& row = kRows[static_cast<std::size_t>(state.mode)];
  const char* c = row.controls;
  SessionControls out;
  bool* cells[] = {&out.record,   &out.check,    &out.confirm, &out.cancel,
                   &out.play,     &out.fileIn,   &out.fileOut, &out.loopPlay,
                   &out.loopStop, &out.speedBar, &out.devices};
  for (std::size_t i = 0; i < std::size(cells); ++i) *cells[i] = Cell(c[i], state);
  out.colour = row.colour;
  if (state.mode == SessionMode::kTaking && state.pauseHeld) out.colour = SessionColour::kOlive;
  return out;
}

}  // namespace melodan::performance
