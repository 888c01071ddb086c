// The instrument list and velocity by touch: the Program Change on the current channel, its
// line in a take and in playback, and velocities from the back to the front of a key.

#include <algorithm>
#include <string>
#include <vector>

#include "tests/native/keyboard/window/window_fixture.h"

namespace {

using testing_support::WindowTest;

class InstrumentTouchTest : public WindowTest {
 protected:
  InstrumentTouchTest() { Click(ui.midiButton); }
  void Choose(int program) { sim.windows.ChooseComboEntry(*ui.instrumentList, program); }
  int LastVelocity() const {
    const std::vector<std::uint32_t> notes = Notes();
    for (auto it = notes.rbegin(); it != notes.rend(); ++it) {
      if ((*it & 0xF0) == 0x90 && (*it >> 16) != 0) return static_cast<int>(*it >> 16);
    }
    return -1;
  }
};

TEST_F(InstrumentTouchTest, ProgramChangeGoesOutOnTheCurrentChannelAndIntoTheTake) {
  EXPECT_EQ(ui.instrumentList->Items().size(), 128u);
  EXPECT_EQ(ui.instrumentList->Items()[40], "41 Violin");
  Choose(40);
  EXPECT_EQ(Notes().back(), 0x000028CCu);  // channel 13
  Click(ui.recordButton);
  Choose(73);  // flute
  Choose(71);  // clarinet: a run of choices leaves the last
  Press(145, 60);
  Release(145, 60);
  const auto lines = LinesFrom(1);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[3], "program=72");
  EXPECT_EQ(lines[4].rfind("timer2_=", 0), 0u);
  // Playback sends it again, on the channel in force.
  sim.midi.events.clear();
  Click(ui.checkButton);
  const auto played = Notes();
  EXPECT_NE(std::find(played.begin(), played.end(), 0x000047CCu), played.end());
}

TEST_F(InstrumentTouchTest, VelocityFollowsTheTouchOnlyWhenChosen) {
  Press(145, 60);
  EXPECT_EQ(LastVelocity(), 100);  // off by default: the volume
  ui.touchBox->UserToggled();
  struct Case {
    int x, y, velocity;
  };
  // A white key over the picture's height, a black key down to the lower zone (rows 0..44).
  for (const Case& c : {Case{145, 0, 1}, Case{145, 69, 127}, Case{145, 34, 63}, Case{155, 0, 1},
                        Case{155, 44, 127}, Case{155, 22, 64}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    Press(c.x, c.y);
    EXPECT_EQ(LastVelocity(), c.velocity);
    EXPECT_EQ(ui.volumeDisplay->Caption(), std::to_string(c.velocity));
    Release(c.x, c.y);
  }
  ui.touchBox->UserToggled();  // off: back to the up-down's volume
  EXPECT_EQ(ui.volumeDisplay->Caption(), "100");
  Press(145, 0);
  EXPECT_EQ(LastVelocity(), 100);
}

TEST_F(InstrumentTouchTest, TouchVelocitiesAreRecordedAsVolumeLines) {
  ui.touchBox->UserToggled();
  Click(ui.recordButton);
  Press(145, 69);
  Release(145, 69);
  Press(145, 69);  // the same velocity: no new line
  Release(145, 69);
  Press(145, 0);
  const auto lines = LinesFrom(1);
  EXPECT_EQ(lines[2], "vel____=127");  // replaces the take's own volume line
  EXPECT_EQ(lines[11], "vel____=1");
  EXPECT_EQ(lines.size(), 14u);
}

}  // namespace

namespace {

// The instrument the list shows is the one heard: the device gets it when it is acquired, when
// another device is chosen and when playback starts; a take begins with it. A take made with
// the list's first instrument and no choice has no program line, as takes always had.
TEST_F(WindowTest, TheInstrumentShownIsSentToTheDeviceAndBeginsTheTake) {
  constexpr std::uint32_t kViolinOn13 = 0x000028CC;
  sim.windows.ChooseComboEntry(*ui.instrumentList, 40);  // before the device is acquired
  EXPECT_TRUE(Notes().empty());
  Click(ui.midiButton);
  EXPECT_EQ(Notes(), std::vector<std::uint32_t>{kViolinOn13});

  sim.midi.events.clear();
  sim.windows.ChooseComboEntry(*ui.deviceList, 2);  // "Dev B"
  EXPECT_EQ(Notes(), std::vector<std::uint32_t>{kViolinOn13});

  Click(ui.recordButton);
  Press(145, 60);
  Release(145, 60);
  const auto lines = LinesFrom(1);
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[3], "program=41");
  EXPECT_EQ(lines[4].rfind("timer2_=", 0), 0u);
  Click(ui.checkButton);
  Click(ui.confirmButton);

  sim.windows.ChooseComboEntry(*ui.instrumentList, 0);  // the piano, outside a take
  sim.midi.events.clear();
  Click(ui.playButton);  // the record's program line is played after the list's instrument
  const auto played = Notes();
  ASSERT_GE(played.size(), 2u);
  EXPECT_EQ(played[0], 0x000000CCu);
  EXPECT_NE(std::find(played.begin(), played.end(), kViolinOn13), played.end());
}

TEST_F(WindowTest, ATakeWithTheFirstInstrumentHasNoProgramLine) {
  Click(ui.midiButton);
  Click(ui.recordButton);
  Press(145, 60);
  Release(145, 60);
  const auto lines = LinesFrom(1);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[3].rfind("timer2_=", 0), 0u);
}

}  // namespace
