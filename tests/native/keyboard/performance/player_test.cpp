// The player without a window: the lines it plays, its waits scaled by the speed and scheduled
// on the host's alarm (it never waits itself), a run that stops, pauses, lines that stop it, and
// a record that grows during a run.

#include <string>
#include <vector>

#include "platform/core/exception.h"
#include "tests/native/keyboard/performance/engine_fixture.h"

namespace {

using testing_support::EngineTest;

class PlayerTest : public EngineTest {
 protected:
  void Load(std::vector<std::string> lines) {
    document.Replace(std::move(lines));
    recorder.Loaded();
  }
};

TEST_F(PlayerTest, PlaysNotesSettingsAndWaitsScaledBySpeed) {
  Load({"yumekazeoto", "mididrv=1", "channel=5", "vel____=90", "timer2_=400",
        "noteon_=00060 . ド       オクタ=3", "timer1_=50", "noteoff=00061", "noteon_=64",
        "noteon_=67", "noteoff=67"});
  struct Case {
    int speed;
    std::vector<int> waits;
  };
  // Integer division: 50 ms at speed 25 waits 12 ms.
  for (const Case& c : {Case{100, {400, 50}}, Case{25, {100, 12}}, Case{200, {800, 100}}}) {
    SCOPED_TRACE(c.speed);
    waits.clear();
    receiver->messages.clear();
    creator->SetCh(13);
    creator->SetNN(60);
    player.SetSpeedPercent(c.speed);
    const std::int64_t start = clock;
    player.Run(1);
    // The run returns at its first wait, with the alarm set past its end.
    EXPECT_EQ(receiver->messages.size(), 0u);
    EXPECT_EQ(wakeMs, start + c.waits[0] + 1);
    Drive();
    EXPECT_EQ(waits, c.waits);
    // One note at a time: each note-on ends the sounding note first; a note-off line ends the
    // note last started whatever it names. Channel 5, velocity 90 from the record.
    EXPECT_EQ(receiver->Messages(),
              (std::vector<std::uint32_t>{0x00003C94, 0x005A3C94, 0x00003C94, 0x00003C94,
                                          0x005A4094, 0x00004094, 0x005A4394, 0x00004394}));
  }
  EXPECT_EQ(notes.Channel(), 5);  // the record's settings stay in force after the run
  EXPECT_EQ(recorder.LineCount(), 11);
}

TEST_F(PlayerTest, AnUnreadableNumberStopsTheRunWithTheConversionMessage) {
  struct Case {
    const char* line;
    const char* message;
  };
  for (const Case& c : {Case{"", "'' は整数ではありません"},
                        Case{"noteon_=60 . ド", "'60 . ' は整数ではありません"},
                        Case{"channel=5 ", "'5 ' は整数ではありません"},
                        Case{"timer1__=100", "'=100' は整数ではありません"}}) {
    SCOPED_TRACE(c.line);
    Load({"yumekazeoto", "noteon_=00060", c.line, "noteoff=00060"});
    receiver->messages.clear();
    try {
      player.Run(1);
      Drive();
      ADD_FAILURE() << "no error";
    } catch (const platform::Exception& error) {
      EXPECT_EQ(error.Message(), c.message);
    }
    // The note goes on sounding: nothing after the line was played, nothing scheduled.
    EXPECT_EQ(receiver->messages.size(), 2u);
    EXPECT_FALSE(player.Busy());
  }
}

TEST_F(PlayerTest, StopEndsTheRunBeforeItsNextLine) {
  Load({"yumekazeoto", "noteon_=60", "timer1_=1000", "noteoff=60", "noteon_=62", "noteoff=62"});
  During(500, [&] { player.Stop(); });
  int ended = 0;
  struct Ends : melodan::performance::PlayerListener {
    int& count;
    explicit Ends(int& c) : count(c) {}
    void RunEnded() override { ++count; }
    void PauseOver() override {}
  } listener{ended};
  player.SetListener(&listener);
  player.Run(1);
  Drive();
  // The wait already begun is completed (it ends at the first ms past it); nothing after it
  // plays, and the end is told once.
  EXPECT_EQ(receiver->messages.size(), 2u);
  EXPECT_EQ(clock, 1001);
  EXPECT_FALSE(player.Running());
  EXPECT_EQ(ended, 1);
  player.SetListener(nullptr);
}

TEST_F(PlayerTest, ARecordReadDuringARunIsPlayedOnFromTheCurrentLine) {
  Load({"yumekazeoto", "timer1_=100", "noteon_=60"});
  During(50, [&] {
    // What reading a file does: new lines, and the line count taken from them.
    document.Replace({"yumekazeoto", "noteon_=70", "noteon_=71", "noteon_=72", "noteon_=73"});
    recorder.Loaded();
  });
  player.Run(1);
  Drive();
  std::vector<int> started;
  for (std::uint32_t m : receiver->Messages()) {
    if ((m >> 16) != 0) started.push_back(static_cast<int>((m >> 8) & 0xFF));
  }
  EXPECT_EQ(started, (std::vector<int>{71, 72, 73}));
}

TEST_F(PlayerTest, EveryWaitLineYieldsAndTheNextBeginsWhenThePreviousLineEnded) {
  // A wait of 0 and a negative one still give the window its turn; a late alarm is not made up
  // (each wait counts from the moment it begins).
  Load({"yumekazeoto", "timer2_=0", "noteon_=60", "timer1_=-50", "timer1_=100", "noteoff=60"});
  onWake = [this] {
    clock += 3;  // the alarm comes 3 ms late
    player.Due();
  };
  player.Run(1);
  Drive();
  EXPECT_EQ(waits, (std::vector<int>{0, -50, 100}));
  ASSERT_EQ(receiver->messages.size(), 3u);   // off (nothing sounding), on, off
  EXPECT_EQ(receiver->messages[1].first, 4);  // after the wait of 0: 1 ms, then 3 late
  EXPECT_EQ(receiver->messages[2].first - receiver->messages[1].first, 3 + 3 + 101);
}

TEST_F(PlayerTest, APauseIsToldToTheListenerAndAbandonCancelsIt) {
  struct Pauses : melodan::performance::PlayerListener {
    std::vector<std::int64_t> over;
    const std::int64_t& clock;
    explicit Pauses(const std::int64_t& c) : clock(c) {}
    void RunEnded() override {}
    void PauseOver() override { over.push_back(clock); }
  } listener{clock};
  player.SetListener(&listener);
  player.Pause(4000);
  EXPECT_TRUE(player.Busy());
  Drive();
  EXPECT_EQ(listener.over, (std::vector<std::int64_t>{4001}));
  player.Pause(1500);
  player.Abandon();
  EXPECT_FALSE(player.Busy());
  EXPECT_EQ(wakeMs, kNoWake);
  player.SetListener(nullptr);
}

TEST_F(PlayerTest, ARecordOfTheMagicLineAloneEndsAtOnce) {
  Load({"yumekazeoto"});
  player.Run(1);
  EXPECT_FALSE(player.Busy());
  EXPECT_TRUE(receiver->messages.empty());
  EXPECT_TRUE(waits.empty());
}

}  // namespace
