// The recorder and its document without a window: a take's lines from presses, releases and
// ticks, setting changes that append or replace, cancel and confirm, and the modified flag.

#include <string>
#include <vector>

#include "tests/native/keyboard/performance/engine_fixture.h"

namespace {

using testing_support::EngineTest;
using Lines = std::vector<std::string>;

class RecorderTest : public EngineTest {
 protected:
  void Ticks(int noteTicks, int gapTicks) {
    for (int i = 0; i < noteTicks; ++i) recorder.NoteTick();
    for (int i = 0; i < gapTicks; ++i) recorder.GapTick();
  }
  Lines From(int index) const {
    return Lines(document.Lines().begin() + index, document.Lines().end());
  }
};

TEST_F(RecorderTest, ATakeIsItsSettingsThenPauseNoteLengthNoteOff) {
  ASSERT_FALSE(document.Modified());
  recorder.StartTake(0, "13", "100");
  EXPECT_FALSE(document.Modified());  // the three setting lines alone do not count
  Ticks(0, 16);
  recorder.RestartNoteTicks();
  recorder.NotePressed(60);
  EXPECT_TRUE(document.Modified());
  Ticks(7, 0);
  recorder.RestartGapTicks();
  recorder.NoteReleased(60);
  Ticks(0, 5000);  // capped at 60 s
  recorder.RestartNoteTicks();
  recorder.NotePressed(108);
  Ticks(1300, 0);
  recorder.NoteReleased(108);
  EXPECT_EQ(From(1), (Lines{"mididrv=0", "channel=13", "vel____=100", "timer2_=850",
                            "noteon_=00060 . ド       オクタ=3", "timer1_=400", "noteoff=00060",
                            "timer2_=60050", "noteon_=00108 . ド       オクタ=7", "timer1_=60050",
                            "noteoff=00108"}));
  EXPECT_EQ(recorder.LineCount(), 12);
  EXPECT_EQ(recorder.TakeStart(), 1);
  EXPECT_TRUE(recorder.TakePending());
}

// Legato: a key pressed while another is held. The held note ends with its own length; the new
// one follows at once, not after the pause before the held one (the counter was stopped since).
TEST_F(RecorderTest, ANotePressedWhileAnotherIsHeldEndsItFirst) {
  recorder.StartTake(0, "13", "100");
  Ticks(0, 18);
  recorder.NotePressed(60);
  recorder.RestartNoteTicks();
  Ticks(7, 0);
  recorder.NotePressed(62);  // 60 still held
  recorder.RestartNoteTicks();
  Ticks(3, 0);
  recorder.RestartGapTicks();
  recorder.NoteReleased(62);
  recorder.NotePressed(64);  // nothing held: the pause counted since the release
  EXPECT_EQ(From(4),
            (Lines{"timer2_=950", "noteon_=00060 . ド       オクタ=3", "timer1_=400",
                   "noteoff=00060", "timer2_=0", "noteon_=00062 . レ       オクタ=3", "timer1_=200",
                   "noteoff=00062", "timer2_=50", "noteon_=00064 . ミ       オクタ=3"}));
  EXPECT_EQ(recorder.LineCount(), document.Count());
}

TEST_F(RecorderTest, SettingChangesAppendOrReplaceTheLineAtLineCountMinusOne) {
  recorder.StartTake(-1, "13", "100");
  recorder.SettingChanged("vel____=", "101");  // replaces the take's own volume line
  recorder.SettingChanged("channel=", "12");
  recorder.SettingChanged("channel=", "9");
  recorder.DeviceChosen(1);
  EXPECT_EQ(From(1), (Lines{"mididrv=-1", "channel=13", "vel____=101", "channel=9", "mididrv=1"}));
  EXPECT_EQ(recorder.LineCount(), 6);
  // A line typed in after the last one is not what LineCount − 1 points at: the change
  // compares with the line the recorder counted last.
  document.EditedByUser({"yumekazeoto", "mididrv=-1", "channel=13", "vel____=101", "channel=9",
                         "mididrv=1", "channel=4"});
  recorder.SettingChanged("channel=", "5");
  EXPECT_EQ(From(6), (Lines{"channel=4", "channel=5"}));
  EXPECT_EQ(recorder.LineCount(), 7);
}

TEST_F(RecorderTest, NothingIsWrittenOutsideATakeAndStopKeepsItPending) {
  recorder.NotePressed(60);
  recorder.NoteReleased(60);
  recorder.SettingChanged("channel=", "2");
  recorder.DeviceChosen(1);
  EXPECT_EQ(document.Count(), 1);
  recorder.StartTake(0, "13", "100");
  recorder.StopRecording();
  recorder.NotePressed(60);
  EXPECT_EQ(document.Count(), 4);
  EXPECT_TRUE(recorder.TakePending());
}

TEST_F(RecorderTest, CancelRemovesTheTakeAndConfirmKeepsIt) {
  document.Replace({"yumekazeoto", "noteon_=60", "noteoff=60"});
  document.SetModified(false);
  recorder.Loaded();
  recorder.StartTake(0, "13", "100");
  recorder.NotePressed(62);
  recorder.Cancel();
  EXPECT_EQ(document.Lines(), (Lines{"yumekazeoto", "noteon_=60", "noteoff=60"}));
  EXPECT_EQ(recorder.LineCount(), 3);
  EXPECT_FALSE(recorder.TakePending());
  EXPECT_TRUE(document.Modified());  // a cancelled take leaves the record modified
  recorder.StartTake(0, "13", "100");
  recorder.Confirm();
  EXPECT_EQ(recorder.TakeStart(), 6);
  EXPECT_EQ(document.Count(), 6);
}

TEST_F(RecorderTest, TheViewIsToldOfEveryChangeTheProgramMakes) {
  struct View final : melodan::performance::RecordDocument::View {
    void LineAppended(const std::string& line) override { shown.push_back(line); }
    void LineDeleted(int index) override { shown.erase(shown.begin() + index); }
    void LinesReplaced(const Lines& lines) override { shown = lines; }
    Lines shown;
  } view;
  document.SetView(&view);
  document.Replace({"yumekazeoto", "noteon_=60"});
  recorder.Loaded();
  recorder.StartTake(0, "13", "100");
  recorder.SettingChanged("vel____=", "90");
  recorder.NotePressed(61);
  EXPECT_EQ(view.shown, document.Lines());
  recorder.Cancel();
  EXPECT_EQ(view.shown, document.Lines());
  document.Delete(5);  // nothing there: no change
  EXPECT_EQ(view.shown, document.Lines());
  document.SetView(nullptr);
}

}  // namespace
