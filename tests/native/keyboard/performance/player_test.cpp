// The player without a window: the lines it plays, its waits scaled by the speed, a run that
// stops, a loop, lines that stop it, and a record that grows during a run.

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
    player.Run(1);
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
      ADD_FAILURE() << "no error";
    } catch (const platform::Exception& error) {
      EXPECT_EQ(error.Message(), c.message);
    }
    // The note goes on sounding: nothing after the line was played.
    EXPECT_EQ(receiver->messages.size(), 2u);
  }
}

TEST_F(PlayerTest, StopEndsTheRunBeforeItsNextLine) {
  Load({"yumekazeoto", "noteon_=60", "timer1_=1000", "noteoff=60", "noteon_=62", "noteoff=62"});
  During(500, [&] { player.Stop(); });
  player.Run(1);
  // The wait already begun is completed; nothing after it plays.
  EXPECT_EQ(receiver->messages.size(), 2u);
  EXPECT_EQ(clock, 1000);
  EXPECT_FALSE(player.Running());
}

TEST_F(PlayerTest, ARecordReadDuringARunIsPlayedOnFromTheCurrentLine) {
  Load({"yumekazeoto", "timer1_=100", "noteon_=60"});
  During(50, [&] {
    // What reading a file does: new lines, and the line count taken from them.
    document.Replace({"yumekazeoto", "noteon_=70", "noteon_=71", "noteon_=72", "noteon_=73"});
    recorder.Loaded();
  });
  player.Run(1);
  std::vector<int> started;
  for (std::uint32_t m : receiver->Messages()) {
    if ((m >> 16) != 0) started.push_back(static_cast<int>((m >> 8) & 0xFF));
  }
  EXPECT_EQ(started, (std::vector<int>{71, 72, 73}));
}

TEST_F(PlayerTest, LoopRunsPassesFourSecondsApartUntilStopped) {
  Load({"yumekazeoto", "noteon_=60", "timer1_=100", "noteoff=60"});
  std::vector<std::int64_t> passStarts;
  player.Loop([&] {
    passStarts.push_back(clock);
    if (passStarts.size() == 3) During(clock + 2000, [&] { player.Stop(); });
    player.Run(1);
  });
  EXPECT_EQ(passStarts, (std::vector<std::int64_t>{0, 4100, 8200}));
  EXPECT_EQ(clock, 12300);  // the pause in which the stop came is waited out
}

TEST_F(PlayerTest, ARecordOfTheMagicLineAloneEndsAtOnce) {
  Load({"yumekazeoto"});
  player.Run(1);
  EXPECT_TRUE(receiver->messages.empty());
  EXPECT_TRUE(waits.empty());
}

}  // namespace
