// The window's control states after each action, one row per action, checked after a scenario
// that ends with that action (or, for states inside a run, at a moment during the run).

#include <functional>

#include "tests/native/keyboard/window/window_fixture.h"

namespace {

using testing_support::WindowTest;
namespace colors = melodan::colors;

// Fixture for the table: it adds prepared situations and a way to look at the window in mid-run,
// since Click comes back only when playback is over.
class StateTableTest : public WindowTest {
 public:
  // Hides the two-argument version of the base, hence the qualified call. The take is left
  // pending: neither confirmed nor cancelled.
  void RecordOneNote() { WindowTest::RecordOneNote(100, 100); }
  // Puts a record straight into the document, past the file dialog and the take. No handler has
  // run for it, so both play buttons are enabled by hand; Click refuses a disabled button.
  void LoadConfirmedRecord() {
    form->Document().Replace({"yumekazeoto", "noteon_=60", "timer1_=100", "noteoff=60"});
    form->TakeRecorder().Loaded();
    ui.playButton->SetEnabled(true);
    ui.loopPlayButton->SetEnabled(true);
  }
  // States at `ms` after now, while whatever runs then is in progress.
  void CaptureAt(std::int64_t ms, std::string& into, platform::TColor* colour = nullptr) {
    // Call this before the Click that starts the run. `into` and `colour` are written later
    // through the reference and the pointer, so they must live until that Click returns. If the
    // run ends before `ms`, Settle stops handling messages, the text stays empty and the row
    // fails.
    sim.windows.After(ms, [this, &into, colour] {
      into = States();
      if (colour != nullptr) *colour = form->Color();
    });
  }
};

// Order: 記録 確認 確定 取消 再生 ﾌｧｲﾙ入力 ﾌｧｲﾙ出力 ループ再生 ループ停止 speed devices.
TEST_F(StateTableTest, EachActionSetsItsRow) {
  // The scenario takes the fixture as an argument, so the lambdas in the table need no capture. A
  // '.' in `expected` stands for a control the action leaves alone.
  struct Row {
    const char* action;
    std::function<std::string(StateTableTest&)> scenario;
    const char* expected;
  };
  // Read a row by position: "10000100001" has 記録, ﾌｧｲﾙ入力 and the devices on and the other eight
  // off.
  const Row rows[] = {
      {"start-up", [](StateTableTest& t) { return t.States(); }, "10000100001"},
      {"記録",
       [](StateTableTest& t) {
         t.Click(t.ui.recordButton);
         return t.States();
       },
       "01..1.00..."},
      {"start of a 確認 run",
       [](StateTableTest& t) {
         t.RecordOneNote();
         std::string during;
         t.CaptureAt(100, during);
         t.Click(t.ui.checkButton);
         return during;
       },
       ".0000.....0"},
      {"end of a 確認 run",
       [](StateTableTest& t) {
         t.RecordOneNote();
         t.Click(t.ui.checkButton);
         return t.States();
       },
       ".1111.....1"},
      {"確定",
       [](StateTableTest& t) {
         t.RecordOneNote();
         t.Click(t.ui.checkButton);
         t.Click(t.ui.confirmButton);
         return t.States();
       },
       "1000.111..."},
      {"取消",
       [](StateTableTest& t) {
         t.RecordOneNote();
         t.Click(t.ui.checkButton);
         t.Click(t.ui.cancelButton);
         return t.States();
       },
       "1000.1.1..."},
      {"再生 during its run",
       [](StateTableTest& t) {
         t.LoadConfirmedRecord();
         std::string during;
         t.CaptureAt(50, during);
         t.Click(t.ui.playButton);
         return during;
       },
       "00000..0.10"},
      {"再生 after its run, take pending",
       [](StateTableTest& t) {
         t.RecordOneNote();
         t.Click(t.ui.playButton);
         return t.States();
       },
       "01..0....01"},
      {"再生 after its run, no take pending",
       [](StateTableTest& t) {
         t.LoadConfirmedRecord();
         t.Click(t.ui.playButton);
         return t.States();
       },
       "10..1..1.01"},
      {"ループ再生 pass, during its run",
       [](StateTableTest& t) {
         t.LoadConfirmedRecord();
         std::string during;
         t.CaptureAt(50, during);
         // Without this stop the loop would run until Settle gives up after an hour. It clicks the
         // button directly because t.Click would start settling inside the very run it is to end.
         t.sim.windows.After(200, [&t] { t.ui.loopStopButton->Click(); });
         t.Click(t.ui.loopPlayButton);
         return during;
       },
       "00000000110"},
      {"ループ再生, in the pause between passes",
       [](StateTableTest& t) {
         t.LoadConfirmedRecord();
         std::string during;
         // The look at 2000 ms must come before the stop at 2100 ms, or it would show the states
         // of a finished loop.
         t.CaptureAt(2000, during);
         t.sim.windows.After(2100, [&t] { t.ui.loopStopButton->Click(); });
         t.Click(t.ui.loopPlayButton);
         return during;
       },
       "00..000011."},
      {"end of the loop",
       [](StateTableTest& t) {
         t.LoadConfirmedRecord();
         t.sim.windows.After(10, [&t] { t.ui.loopStopButton->Click(); });
         t.Click(t.ui.loopPlayButton);
         return t.States();
       },
       "10001101000"},
      {"file dialog cancelled",
       [](StateTableTest& t) {
         t.Click(t.ui.fileInButton);
         return t.States();
       },
       "10000101001"},
      {"file rejected",
       [](StateTableTest& t) {
         // The host's null device can be opened but yields no bytes, so it is no record; the
         // states stay those of start-up.
         t.sim.windows.dialogAnswers = {"/dev/null"};
         t.Click(t.ui.fileInButton);
         return t.States();
       },
       "10000100001"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.action);
    // A fresh window for each row, so no row inherits states from the one before. The simulated
    // platform and its clock carry on.
    Open();
    const std::string actual = row.scenario(*this);
    // Masking blanks the actual states wherever the row has a '.': "01001100001" against
    // "01..1.00..." becomes "01..1.00..." and passes. The unmasked states go into the failure
    // message.
    EXPECT_EQ(Masked(actual, row.expected), row.expected) << "actual " << actual;
  }
}

TEST_F(StateTableTest, ColoursFollowTheSituation) {
  platform::TColor during = 0;
  std::string ignored;
  RecordOneNote();
  EXPECT_EQ(form->Color(), colors::kGrey);
  CaptureAt(1000, ignored, &during);
  Click(ui.checkButton);
  EXPECT_EQ(during, colors::kPurple);
  EXPECT_EQ(form->Color(), colors::kNavy);
  // `during` still holds purple here, so the check for maroon also proves that this second capture
  // ran.
  CaptureAt(10, ignored, &during);
  Click(ui.playButton);
  EXPECT_EQ(during, colors::kMaroon);
}

}  // namespace
