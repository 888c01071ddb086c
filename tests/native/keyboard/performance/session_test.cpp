// The session's state machine without a window: the transitions the user's actions and the
// runs' ends make, what it asks of the device and when, a run that fails, and the control
// table it is shown through, checked against the table of enabled states the window has always
// followed (one row per action, blank where the action leaves a control as it was).

#include "keyboard/performance/session.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/exception.h"
#include "tests/native/keyboard/performance/engine_fixture.h"

namespace {

using melodan::performance::ControlsFor;
using melodan::performance::Session;
using melodan::performance::SessionColour;
using melodan::performance::SessionControls;
using melodan::performance::SessionMode;
using melodan::performance::SessionState;
using testing_support::EngineTest;

class SessionTest : public EngineTest, public melodan::performance::SessionHost {
 public:
  SessionTest() {
    document.Replace({"yumekazeoto", "noteon_=60", "timer1_=100", "noteoff=60"});
    recorder.Loaded();
    session.StartUp();
    // The window hands its alarm to the session, which hands it on to the player.
    onWake = [this] { session.Due(); };
  }

  void ShowState(const SessionState& state) override { shown.push_back(state); }
  void ReleaseDevice() override { deviceLog.push_back("release@" + std::to_string(clock)); }
  void HoldDevice() override {
    if (refuseDevice) throw std::runtime_error("cannot open MidiOutPort! : port=0");
    deviceLog.push_back("hold@" + std::to_string(clock));
  }

  // Enabled states in the order 記録 確認 確定 取消 再生 ﾌｧｲﾙ入力 ﾌｧｲﾙ出力 ループ再生 ループ停止
  // speed-bar devices, as '1' and '0'.
  std::string Row() const {
    const SessionControls c = ControlsFor(session.State());
    std::string out;
    for (bool on : {c.record, c.check, c.confirm, c.cancel, c.play, c.fileIn, c.fileOut, c.loopPlay,
                    c.loopStop, c.speedBar, c.devices}) {
      out += on ? '1' : '0';
    }
    return out;
  }
  SessionMode Mode() const { return session.State().mode; }
  void RecordTake() {
    session.Record(0, "13", "100");
    recorder.NotePressed(60);
    recorder.NoteReleased(60);
  }
  // The alarm comes until `at` (or until nothing is scheduled), and `action` runs at `at`.
  void At(std::int64_t at, std::function<void()> action) { During(at, std::move(action)); }

  std::vector<SessionState> shown;
  std::string snapshot;
  std::vector<std::string> deviceLog;
  bool refuseDevice = false;
  Session session{recorder, player, *this};
};

TEST_F(SessionTest, ATakeIsRecordedCheckedAndConfirmed) {
  EXPECT_EQ(Mode(), SessionMode::kIdle);
  EXPECT_EQ(shown.size(), 1u);
  RecordTake();
  EXPECT_EQ(Mode(), SessionMode::kTaking);
  EXPECT_TRUE(session.RightPress());
  EXPECT_EQ(ControlsFor(session.State()).colour, SessionColour::kOlive);
  session.NotePressed();
  EXPECT_EQ(ControlsFor(session.State()).colour, SessionColour::kGrey);

  session.Check();
  EXPECT_EQ(Mode(), SessionMode::kChecking);
  EXPECT_FALSE(recorder.Recording());
  EXPECT_FALSE(session.RightPress());  // not taking any more
  Drive();
  // Silence for 1.5 s, the device held again, the take played from its first line: the three
  // setting lines, the pause, the note held 50 ms.
  EXPECT_EQ(deviceLog, (std::vector<std::string>{"release@0", "hold@1501"}));
  EXPECT_EQ(Mode(), SessionMode::kReviewed);
  EXPECT_EQ(receiver->messages.size(), 3u);  // off (nothing sounding), on, off: the take only

  recorder.Confirm();
  session.Confirmed();
  EXPECT_EQ(Mode(), SessionMode::kIdle);
  EXPECT_EQ(Row(), "10001111001");
}

TEST_F(SessionTest, PlayEndsWhereItBeganOrAsksForTheTakeToBeCheckedAgain) {
  session.Play();
  EXPECT_EQ(Mode(), SessionMode::kPlaying);
  EXPECT_EQ(Row(), "00000100010");  // file input stays usable: it is read into the run
  Drive();
  EXPECT_EQ(Mode(), SessionMode::kIdle);
  EXPECT_EQ(Row(), "10001101001");

  RecordTake();
  session.Play();
  EXPECT_EQ(Row(), "00000000010");  // a pending take keeps file input off
  Drive();
  EXPECT_EQ(Mode(), SessionMode::kTakePlayed);
  EXPECT_EQ(Row(), "01000000001");
}

TEST_F(SessionTest, LoopPlayRepeatsWithPausesAndEndsAfterThePauseItWasStoppedIn) {
  std::vector<std::pair<std::int64_t, SessionMode>> modes;
  for (std::int64_t t : {50, 2000, 4150, 8250}) {
    At(t, [this, &modes, t] { modes.emplace_back(t, Mode()); });
  }
  At(8300, [this] { session.LoopStop(); });
  session.LoopPlay();
  Drive();
  // Passes at 0, 4102, 8204: each run of 101 ms and its pause of 4001 ms; the stop came during
  // the third run, which ends after its wait, and the loop after its pause.
  EXPECT_EQ(modes,
            (std::vector<std::pair<std::int64_t, SessionMode>>{{50, SessionMode::kLoopPass},
                                                               {2000, SessionMode::kLoopPause},
                                                               {4150, SessionMode::kLoopPass},
                                                               {8250, SessionMode::kLoopPass}}));
  EXPECT_EQ(clock, 8204 + 101 + 4001);
  EXPECT_EQ(Mode(), SessionMode::kIdle);
  EXPECT_TRUE(session.State().devicesLocked);
  EXPECT_EQ(Row(), "10001101000");
  // The next run ends with the devices given back.
  session.Play();
  Drive();
  EXPECT_EQ(Row(), "10001101001");
}

TEST_F(SessionTest, ARecordReadDuringPlayIsPlayedOnAndOffersItsButtonsOnlyAfterTheRun) {
  At(50, [this] {
    document.Replace({"yumekazeoto", "timer1_=100", "noteon_=70", "noteon_=72", "noteoff=72"});
    recorder.Loaded();
    session.RecordRead();
    // No second run can start inside this one.
    EXPECT_EQ(Mode(), SessionMode::kPlaying);
    EXPECT_EQ(Row(), "00000110010");
  });
  session.Play();
  Drive();
  // Played on from the line after the wait: the new record's 72 (its 70 lay before).
  EXPECT_EQ(receiver->Messages().back(), 0x0000489Cu);
  EXPECT_EQ(Row(), "10001111001");
}

TEST_F(SessionTest, AFailedRunHaltsTheSessionAsItWas) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    bool refuse;
    std::function<void(Session&)> start;
    SessionMode mode;
  };
  const Case cases[] = {
      {"a bad line in play",
       {"yumekazeoto", "noteon_=60", "", "noteoff=60"},
       false,
       [](Session& s) { s.Play(); },
       SessionMode::kPlaying},
      {"a bad line in a loop pass",
       {"yumekazeoto", "timer1_=10", "x"},
       false,
       [](Session& s) { s.LoopPlay(); },
       SessionMode::kLoopPass},
      {"no device for play",
       {"yumekazeoto", "noteon_=60"},
       true,
       [](Session& s) { s.Play(); },
       SessionMode::kPlaying},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    document.Replace(c.lines);
    recorder.Loaded();
    session.StartUp();
    refuseDevice = c.refuse;
    try {
      c.start(session);
      Drive();
      ADD_FAILURE() << "no error";
    } catch (const std::exception&) {
    }
    EXPECT_TRUE(session.State().halted);
    EXPECT_EQ(Mode(), c.mode);
    EXPECT_FALSE(session.Busy());
    // A record read then starts afresh.
    refuseDevice = false;
    session.RecordRead();
    EXPECT_EQ(Mode(), SessionMode::kIdle);
    EXPECT_FALSE(session.State().halted);
  }
}

// The window's table of enabled states, one row per action: '1' on, '0' off, '.' left as it
// was. Each scenario ends with its action (or stops inside it) and the row must hold there.
TEST_F(SessionTest, EachActionGivesItsRowOfTheTable) {
  struct TableRow {
    const char* action;
    std::function<void(SessionTest&)> scenario;
    const char* expected;
  };
  auto takeChecked = [](SessionTest& t) {
    t.RecordTake();
    t.session.Check();
    t.Drive();
  };
  const TableRow rows[] = {
      {"start-up", [](SessionTest&) {}, "10000100001"},
      {"記録", [](SessionTest& t) { t.RecordTake(); }, "01..10.00.."},
      {"start of any playback run",
       [](SessionTest& t) {
         t.RecordTake();
         t.session.Check();
       },
       ".0000.....0"},
      {"end of a 確認 run", takeChecked, ".1111.....1"},
      {"確定",
       [&](SessionTest& t) {
         takeChecked(t);
         t.recorder.Confirm();
         t.session.Confirmed();
       },
       "1000.111..."},
      {"取消",
       [&](SessionTest& t) {
         takeChecked(t);
         t.recorder.Cancel();
         t.session.Cancelled();
       },
       "1000.1.1..."},
      {"再生 before its run", [](SessionTest& t) { t.session.Play(); }, "00.....0.1."},
      {"再生 after its run, take pending",
       [](SessionTest& t) {
         t.RecordTake();
         t.session.Play();
         t.Drive();
       },
       "01..0....0."},
      {"再生 after its run, no take pending",
       [](SessionTest& t) {
         t.session.Play();
         t.Drive();
       },
       "10..1..1.0."},
      {"ループ再生 start", [](SessionTest& t) { t.session.LoopPlay(); }, ".....0.011."},
      {"each loop pass, before its run", [](SessionTest& t) { t.session.LoopPlay(); },
       "0.........."},
      {"each loop pass, after its run",
       [](SessionTest& t) {
         t.session.LoopPlay();
         t.At(1000, [&t] { t.session.LoopStop(); });
         t.At(2000, [&t] { t.snapshot = t.Row(); });
         t.Drive();
       },
       "snapshot:.0..0......"},
      {"end of the loop",
       [](SessionTest& t) {
         t.session.LoopPlay();
         t.At(10, [&t] { t.session.LoopStop(); });
         t.Drive();
       },
       "10001101000"},
      {"file read and accepted", [](SessionTest& t) { t.session.RecordRead(); }, "....1.11..."},
      {"file dialog cancelled", [](SessionTest& t) { t.session.RecordNotRead(); }, ".......1..."},
  };
  for (const TableRow& row : rows) {
    SCOPED_TRACE(row.action);
    session.StartUp();
    document.Replace({"yumekazeoto", "noteon_=60", "timer1_=100", "noteoff=60"});
    recorder.Loaded();
    snapshot.clear();
    row.scenario(*this);
    std::string expected = row.expected;
    std::string actual = Row();
    if (expected.rfind("snapshot:", 0) == 0) {
      expected = expected.substr(9);
      actual = snapshot;
    }
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if (expected[i] == '.') actual[i] = '.';
    }
    EXPECT_EQ(actual, expected);
    player.Abandon();
    wakeMs = kNoWake;
    due.clear();
  }
}

}  // namespace
