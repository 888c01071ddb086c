// Playback on the virtual clock: check, play, loop, speed, confirm and cancel, conversion
// errors, and the handlers that run nested inside a run.

#include <algorithm>
#include <cstdio>

#include "tests/native/keyboard/window/window_fixture.h"

namespace {

using testing_support::WindowTest;
namespace colors = melodan::colors;

class PlaybackTest : public WindowTest {
 protected:
  // A take of one note: 850 ms pause, note 60 held 400 ms.
  void RecordOneNote() { WindowTest::RecordOneNote(820, 390); }
  void SetRecord(std::vector<std::string> lines) {
    form->Document().Replace(std::move(lines));
    form->TakeRecorder().Loaded();
    ui.playButton->SetEnabled(true);
  }
  static std::vector<std::int64_t> Gaps(
      const std::vector<std::pair<std::int64_t, std::uint32_t>>& t) {
    std::vector<std::int64_t> gaps;
    for (std::size_t i = 1; i < t.size(); ++i) gaps.push_back(t[i].first - t[i - 1].first);
    return gaps;
  }
};

TEST_F(PlaybackTest, CheckPlaysOnlyTheTakeAfterSilencingTheDevice) {
  SetRecord(
      {"yumekazeoto", "channel=2", "timer2_=100", "noteon_=00070", "timer1_=100", "noteoff=00070"});
  RecordOneNote();
  sim.midi.events.clear();
  const std::int64_t start = sim.windows.NowMs();
  Click(ui.checkButton);
  EXPECT_EQ(ui.midiButton->Caption(), "MIDI解放");
  const auto timed = TimedNotes();
  // The list's instrument as the device is acquired again, then off (nothing sounding), on 60,
  // then off after 400 ms; channel 13: earlier takes not played.
  ASSERT_EQ(timed.size(), 4u);
  EXPECT_EQ(timed[0].second, 0x000000CCu);
  EXPECT_EQ(timed[2].second, 0x00643C9Cu);
  EXPECT_EQ(timed[1].first - start, 1501 + 851);  // 1.5 s silence, then the pause
  EXPECT_EQ(timed[3].first - timed[2].first, 401);
  EXPECT_EQ(form->Color(), colors::kNavy);
  EXPECT_EQ(Masked(States(), "01111000..1"), "01111000..1");
  EXPECT_FALSE(form->TakeRecorder().Recording());
}

TEST_F(PlaybackTest, ConfirmKeepsTheTakeAndCancelRemovesIt) {
  RecordOneNote();
  Click(ui.checkButton);
  Click(ui.cancelButton);  // cancel
  EXPECT_EQ(Lines(), (std::vector<std::string>{"yumekazeoto"}));
  EXPECT_EQ(form->TakeRecorder().LineCount(), 1);
  EXPECT_TRUE(form->Document().Modified());
  EXPECT_EQ(form->ClientHeight(), 120);
  EXPECT_EQ(ui.deviceList->Width(), 65);
  EXPECT_EQ(Masked(States(), "1000.1.1..."), "1000.1.1...");
  RecordOneNote();
  Click(ui.checkButton);
  Click(ui.confirmButton);  // confirm
  EXPECT_EQ(ui.recordView->Count(), 8);
  EXPECT_EQ(form->TakeRecorder().TakeStart(), 8);
  EXPECT_EQ(Masked(States(), "1000.111..."), "1000.111...");
}

TEST_F(PlaybackTest, SpeedScalesEveryWait) {
  // The user moves the bar during the first, short wait; the waits after it are scaled.
  SetRecord({"yumekazeoto", "timer1_=10", "timer1_=400", "noteon_=60", "timer1_=50", "noteoff=60"});
  ui.loopPlayButton->SetEnabled(false);
  struct Case {
    int speed;
    std::int64_t first, second;
  };
  for (const Case& c : {Case{50, 201, 26}, Case{200, 801, 101}, Case{25, 101, 13}}) {
    SCOPED_TRACE(c.speed);
    sim.midi.events.clear();
    const std::int64_t start = sim.windows.NowMs();
    sim.windows.After(5, [&] { ui.speedBar->SetPosition(c.speed); });
    Click(ui.playButton);
    auto timed = TimedNotes();
    // The list's instrument as the run starts, off (nothing sounding) and on, then off.
    ASSERT_EQ(timed.size(), 4u);
    EXPECT_EQ(timed[0].second, 0x000000CCu);
    timed.erase(timed.begin());
    EXPECT_EQ(timed[0].first - start, 11 + c.first);
    EXPECT_EQ(timed[2].first - timed[1].first, c.second);
    EXPECT_EQ(ui.speedBar->Position(), 100);
    EXPECT_FALSE(ui.speedBar->Enabled());
  }
}

TEST_F(PlaybackTest, PlayAcquiresTheDeviceAndPlaysEveryTake) {
  SetRecord({"yumekazeoto", "mididrv=1", "channel=5", "noteon_=00060", "noteoff=00060"});
  Click(ui.playButton);
  EXPECT_TRUE(ui.midiOut->Active());
  EXPECT_EQ(ui.midiOut->DevN(), 0);        // mididrv= changes nothing
  EXPECT_EQ(Notes().back(), 0x00003C94u);  // channel 5
  EXPECT_EQ(Masked(States(), "10001..1..1"), "10001..1..1");
  EXPECT_EQ(ui.channelDisplay->Caption(), "13");  // the display is not changed
  sim.midi.events.clear();
  Press(145, 60);
  EXPECT_EQ(Notes().back(), 0x00643C94u);  // next key press sounds on the record's channel
}

TEST_F(PlaybackTest, ConversionErrorShownByTheDefaultDisplay) {
  SetRecord({"yumekazeoto", "noteon_=00060", "", "noteoff=00060"});
  sim.windows.At(sim.windows.NowMs() + 1, [&] { ui.playButton->Click(); });
  sim.windows.Advance(10);
  ASSERT_EQ(sim.windows.shownBoxes.size(), 1u);
  EXPECT_EQ(sim.windows.shownBoxes[0].text, "'' は整数ではありません");
  EXPECT_EQ(form->Color(), colors::kMaroon);
  EXPECT_FALSE(ui.playButton->Enabled());
  EXPECT_FALSE(ui.checkButton->Enabled());
  EXPECT_EQ(Notes().back(), 0x00643C9Cu);  // the note goes on sounding
}

TEST_F(PlaybackTest, LoopRepeatsWithPausesUntilStopped) {
  SetRecord({"yumekazeoto", "noteon_=60", "timer1_=100", "noteoff=60"});
  Click(ui.fileInButton);  // dialog cancelled: ループ再生 becomes usable
  ASSERT_TRUE(ui.loopPlayButton->Enabled());
  const std::int64_t t0 = sim.windows.NowMs();
  std::vector<platform::TColor> colours;
  for (int t : {50, 2000, 4150}) {
    sim.windows.At(t0 + t, [&] { colours.push_back(form->Color()); });
  }
  sim.windows.At(t0 + 8300, [&] { ui.loopStopButton->Click(); });
  Click(ui.loopPlayButton);
  const auto timed = TimedNotes();
  // Passes at 0, 4101+, 8202+: three note-ons before the stop ended the loop.
  EXPECT_EQ(
      std::count_if(timed.begin(), timed.end(), [](auto& e) { return (e.second & 0xFF0000) != 0; }),
      3);
  EXPECT_EQ(colours,
            (std::vector<platform::TColor>{colors::kMaroon, colors::kNavy, colors::kMaroon}));
  EXPECT_EQ(States(), "10001101000");
  EXPECT_EQ(form->Color(), colors::kNavy);
}

TEST_F(PlaybackTest, KeyPressedDuringPlaybackIsEndedByTheNextNoteOffLine) {
  SetRecord({"yumekazeoto", "noteon_=00060", "timer1_=1000", "noteoff=00060"});
  Click(ui.midiButton);
  sim.windows.After(500, [&] {
    sim.windows.MouseDown(*ui.keyboardImage, platform::TMouseButton::mbLeft, 285, 60);
  });
  Click(ui.playButton);
  const auto notes = Notes();
  EXPECT_EQ(notes.back(), 0x0000489Cu);  // the user's 72 is what the record's note-off ends
}

TEST_F(PlaybackTest, FileReadDuringPlayContinuesOverTheNewLines) {
  const std::string path = testing::TempDir() + "/during_play.txt";
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs(
        "yumekazeoto\r\nnoteon_=00064\r\nnoteoff=00064\r\nnoteon_=00067\r\nnoteoff=00067\r\n", f);
    std::fclose(f);
  }
  SetRecord({"yumekazeoto", "timer1_=200", "noteon_=00060", "noteoff=00060"});
  sim.windows.dialogAnswers = {path};
  sim.windows.After(100, [&] { ui.fileInButton->Click(); });
  Click(ui.playButton);
  // After line 1 (the wait) the run goes on at index 2 of the new record: 64 off, 67 on/off.
  const auto notes = Notes();
  EXPECT_EQ(notes[notes.size() - 2], 0x0064439Cu);
  EXPECT_EQ(form->TakeRecorder().LineCount(), 5);
}

TEST_F(PlaybackTest, RecordHoldingOnlyTheMagicWordEndsAtOnce) {
  ui.playButton->SetEnabled(true);
  const std::int64_t start = sim.windows.NowMs();
  Click(ui.playButton);
  EXPECT_EQ(sim.windows.NowMs(), start);
  EXPECT_EQ(Notes(), std::vector<std::uint32_t>{0x000000CCu});  // only the list's instrument
}

}  // namespace
