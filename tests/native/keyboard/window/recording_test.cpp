// Recording a take on the virtual clock: the lines, their times, the pause counter, setting
// changes and the modified flag.

#include "tests/native/keyboard/window/window_fixture.h"

namespace {

using testing_support::WindowTest;
namespace colors = melodan::colors;
using platform::TMouseButton;

class RecordingTest : public WindowTest {
 protected:
  // Runs the virtual clock to `t` ms after the take started.
  void At(std::int64_t t) { sim.windows.Advance(t - (sim.windows.NowMs() - start_)); }
  void StartTake() {
    Click(ui.recordButton);
    start_ = sim.windows.NowMs();
  }
  std::int64_t start_ = 0;
};

TEST_F(RecordingTest, TakeWritesSettingsPausesNotesAndLengths) {
  StartTake();
  EXPECT_EQ(form->Color(), colors::kGrey);
  EXPECT_EQ(form->ClientHeight(), 280);
  EXPECT_FALSE(ui.sizeBar->Visible());
  EXPECT_EQ(ui.deviceList->Width(), 0);
  EXPECT_FALSE(form->Document().Modified());  // the three setting lines alone do not count
  At(820);
  Press(145, 60);  // C4 = 60
  EXPECT_TRUE(form->Document().Modified());
  At(1210);
  Release(145, 60);
  At(1230);
  Press(146, 60);    // a press right away
  Release(146, 60);  // and a very short click
  EXPECT_EQ(LinesFrom(1),
            (std::vector<std::string>{
                "mididrv=0", "channel=13", "vel____=100", "timer2_=850",
                "noteon_=00060 . ド       オクタ=3", "timer1_=400", "noteoff=00060", "timer2_=50",
                "noteon_=00060 . ド       オクタ=3", "timer1_=50", "noteoff=00060"}));
  EXPECT_EQ(form->TakeRecorder().LineCount(), 12);
  EXPECT_EQ(form->TakeRecorder().TakeStart(), 1);
}

TEST_F(RecordingTest, LongPausesAreCappedAt60050) {
  StartTake();
  At(70000);
  Press(145, 60);
  EXPECT_EQ(ui.recordView->Line(4), "timer2_=60050");
}

TEST_F(RecordingTest, RightPressStopsThePauseCounterUntilTheNextPress) {
  StartTake();
  At(100);
  Press(145, 60);
  At(200);
  Release(145, 60);
  At(420);
  Press(0, 0, TMouseButton::mbRight);
  EXPECT_EQ(form->Color(), colors::kOlive);
  At(10420);
  EXPECT_EQ(form->Color(), colors::kOlive);
  Press(145, 60);
  EXPECT_EQ(form->Color(), colors::kGrey);
  EXPECT_EQ(ui.recordView->Line(8), "timer2_=250");  // release to right press: 220 ms, 4 ticks
  Release(0, 0, TMouseButton::mbRight);
  EXPECT_EQ(ui.recordView->Count(), 10);
}

TEST_F(RecordingTest, SettingChangesAppendOrReplaceTheLastLine) {
  StartTake();
  ui.volumeUpDown->UserStep(platform::TUDBtnType::btNext);  // replaces the take's own volume line
  EXPECT_EQ(LinesFrom(1), (std::vector<std::string>{"mididrv=0", "channel=13", "vel____=101"}));
  for (int i = 0; i < 4; ++i) ui.channelUpDown->UserStep(platform::TUDBtnType::btPrev);
  EXPECT_EQ(LinesFrom(1),
            (std::vector<std::string>{"mididrv=0", "channel=13", "vel____=101", "channel=9"}));
  EXPECT_EQ(form->TakeRecorder().LineCount(), 5);
  sim.windows.ChooseComboEntry(*ui.deviceList, 0);  // the mapper
  EXPECT_EQ(ui.recordView->Line(5), "mididrv=-1");
  EXPECT_EQ(ui.midiOut->DevN(), -1);
  EXPECT_EQ(form->TakeRecorder().LineCount(), 6);
}

TEST_F(RecordingTest, ModifiedStaysSetWhenItWasSetBeforeTheTake) {
  form->Document().SetModified(true);
  StartTake();
  EXPECT_TRUE(form->Document().Modified());
}

TEST_F(RecordingTest, TimersCountWithoutRecordingToo) {
  Press(145, 60);
  sim.windows.Advance(1000);
  EXPECT_EQ(form->TakeRecorder().NoteTicks(), 20);
  Release(145, 60);
  sim.windows.Advance(61 * 1000);
  EXPECT_EQ(form->TakeRecorder().GapTicks(), 1200);  // stops counting at 1200
  EXPECT_EQ(ui.recordView->Count(), 1);
}

}  // namespace
