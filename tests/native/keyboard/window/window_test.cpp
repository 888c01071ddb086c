// The keyboard window as a whole: start-up, device, channel and volume, size, style, drag,
// minimise, help and close.

#include "keyboard/midipipe/midpipe1.h"
#include "tests/native/keyboard/window/window_fixture.h"

namespace {

using melodan::KeyboardWindow;
using testing_support::WindowTest;
namespace colors = melodan::colors;
using Call = platform::sim::SimMidiOut::Call;

TEST_F(WindowTest, EveryControlShowsItsOwnCaptionNotItsName) {
  // Naming a control gives it its name as its caption; the table's empty captions stay empty.
  EXPECT_EQ(ui.noteDisplay->Caption(), "");
  for (int i = 0; i < form->ComponentCount(); ++i) {
    const auto* control = dynamic_cast<const platform::TControl*>(form->Components(i));
    // What the user sees: the visible controls on the window (the pipe has no place on it).
    if (control == nullptr || !control->Visible() || control->Parent() == nullptr) continue;
    SCOPED_TRACE(control->Name());
    if (dynamic_cast<const platform::TCustomLabel*>(control) != nullptr ||
        dynamic_cast<const platform::TButton*>(control) != nullptr) {
      EXPECT_NE(control->Caption(), control->Name());
    }
  }
}

TEST_F(WindowTest, StartsIdleWithItsDefaults) {
  EXPECT_EQ(form->ClientWidth(), 720);
  EXPECT_EQ(form->ClientHeight(), 120);
  EXPECT_EQ(form->Color(), colors::kNavy);
  EXPECT_EQ(ui.channelDisplay->Caption(), "13");
  EXPECT_EQ(ui.volumeDisplay->Caption(), "100");
  EXPECT_EQ(ui.noteCreator->Ch(), 13);
  EXPECT_EQ(ui.noteCreator->Vel(), 100);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"yumekazeoto"}));
  EXPECT_FALSE(form->Document().Modified());
  EXPECT_TRUE(ui.recordView->ReadOnly());
  EXPECT_EQ(form->TakeRecorder().LineCount(), 1);
  EXPECT_EQ(States(), "10000100001");
  EXPECT_TRUE(ui.normalKeyboardButton->Enabled() == false && ui.colorKeyboardButton->Enabled());
  EXPECT_EQ(ui.keyboardImage->Picture(), KeyboardWindow::kNormalKeyboard);
  EXPECT_FALSE(ui.midiOut->Active());
  EXPECT_EQ(form->Hint(), KeyboardWindow::kStartHint);
  EXPECT_FALSE(ui.helpPanel->Visible());
  EXPECT_EQ(ui.helpPanel->Count(), 66);
  EXPECT_EQ(ui.deviceList->Items().size(), 3u);
  EXPECT_EQ(ui.noteCreator->Hint(), "-> midiOut");
}

// Labels take the size the platform measures for their text in their own font; the program's
// name stays centred on its place.
TEST_F(WindowTest, LabelsTakeTheMeasuredSizeOfTheirText) {
  for (platform::TLabel* label : {ui.titleLabel, ui.channelLabel, ui.volumeLabel, ui.speedLabel,
                                  ui.option1Label, ui.option2Label}) {
    SCOPED_TRACE(label->Caption());
    const platform::TextExtent text =
        platform::Windows().MeasureText(label->EffectiveFont(), label->Caption());
    EXPECT_EQ(label->Width(), text.width);
    EXPECT_EQ(label->Height(), text.height);
  }
  EXPECT_NEAR(ui.titleLabel->Left() + ui.titleLabel->Width() / 2.0, 50.0, 1.0);
  EXPECT_EQ(ui.channelLabel->Left(), 152);
}

TEST_F(WindowTest, AcquireAndReleaseTheDevice) {
  Click(ui.midiButton);
  EXPECT_TRUE(ui.midiOut->Active());
  EXPECT_EQ(ui.midiButton->Caption(), "MIDI解放");
  EXPECT_EQ(form->Hint(), "");
  Click(ui.midiButton);
  EXPECT_FALSE(ui.midiOut->Active());
  EXPECT_EQ(ui.midiButton->Caption(), "MIDI取得");
  EXPECT_EQ(form->Hint(), "");  // never set again

  sim.midi.refuseOpen.insert(0);
  Click(ui.midiButton);  // the error escapes to the default display
  EXPECT_EQ(ui.midiButton->Caption(), "MIDI取得");
  EXPECT_FALSE(ui.midiOut->Active());
}

TEST_F(WindowTest, MachineWithoutDevicesStartsAndReportsTheOpenError) {
  sim.midi.SetDevices({}, false);
  Open();
  EXPECT_TRUE(ui.deviceList->Items().empty());
  try {
    form->MidiClick();
    ADD_FAILURE();
  } catch (const midipipe::EgMpError& e) {
    EXPECT_STREQ(e.what(), "cannot open MidiOutPort! : port=0");
  }
  EXPECT_EQ(ui.midiButton->Caption(), "MIDI取得");
  EXPECT_EQ(form->Hint(), KeyboardWindow::kStartHint);
}

TEST_F(WindowTest, UpDownsSetChannelAndVolumeWithoutWrapping) {
  for (int i = 0; i < 5; ++i) ui.channelUpDown->UserStep(platform::TUDBtnType::btNext);
  EXPECT_EQ(ui.channelDisplay->Caption(), "16");
  EXPECT_EQ(ui.noteCreator->Ch(), 16);
  ui.noteCreator->SetCh(3);  // a record played since: the handler would set it again
  ui.channelUpDown->UserStep(platform::TUDBtnType::btNext);  // at 16: no handler runs
  EXPECT_EQ(ui.noteCreator->Ch(), 3);
  for (int i = 0; i < 60; ++i) ui.volumeUpDown->UserStep(platform::TUDBtnType::btPrev);
  EXPECT_EQ(ui.volumeDisplay->Caption(), "50");
  EXPECT_EQ(ui.noteCreator->Vel(), 50);
}

TEST_F(WindowTest, SizeBarScalesWindowAndKeyboard) {
  struct Case {
    int position, width, height, keysW, keysH;
  };
  for (const Case& c :
       {Case{64, 460, 94, 448, 44}, Case{100, 720, 120, 700, 70}, Case{80, 576, 106, 560, 56}}) {
    SCOPED_TRACE(c.position);
    ui.sizeBar->SetPosition(c.position);
    EXPECT_EQ(form->ClientWidth(), c.width);
    EXPECT_EQ(form->ClientHeight(), c.height);
    EXPECT_EQ(ui.keyboardImage->Width(), c.keysW);
    EXPECT_EQ(ui.keyboardImage->Height(), c.keysH);
    EXPECT_EQ(ui.keyboardImage->Left(), 10);
    EXPECT_EQ(ui.keyboardImage->Top(), 50);
  }
}

TEST_F(WindowTest, KeyboardStyleButtonsSwapPictureAndEachOther) {
  Click(ui.colorKeyboardButton);
  EXPECT_EQ(ui.keyboardImage->Picture(), KeyboardWindow::kColorKeyboard);
  EXPECT_FALSE(ui.colorKeyboardButton->Enabled());
  EXPECT_TRUE(ui.normalKeyboardButton->Enabled());
  Click(ui.normalKeyboardButton);
  EXPECT_EQ(ui.keyboardImage->Picture(), KeyboardWindow::kNormalKeyboard);
}

TEST_F(WindowTest, DragMinimiseAndHelp) {
  form->Perform(platform::kWmMouseMove, 0, platform::PackPoint(5, 5));
  EXPECT_TRUE(sim.windows.drags.empty());
  form->Perform(platform::kWmMouseMove, platform::kMkLButton, platform::PackPoint(300, 40));
  ASSERT_EQ(sim.windows.drags.size(), 1u);
  EXPECT_EQ(sim.windows.drags[0].x, 300);
  Click(ui.minimiseButton);
  EXPECT_EQ(form->WindowState(), platform::TWindowState::wsMinimized);
  sim.windows.boxAnswers = {platform::mb::kIdNo, platform::mb::kIdYes};
  Click(ui.helpButton);
  EXPECT_TRUE(sim.windows.shellOpened.empty());
  Click(ui.helpButton);
  EXPECT_EQ(sim.windows.shellOpened, (std::vector<std::string>{"melodan_README.htm"}));
}

TEST_F(WindowTest, PressesOnTheKeyboardSoundMonophonically) {
  Click(ui.midiButton);
  sim.midi.events.clear();
  Press(15, 10);                                     // C♯
  Press(140, 60, platform::TMouseButton::mbMiddle);  // middle press moves to C
  EXPECT_EQ(ui.noteDisplay->Caption(), "音程=60");
  Release(0, 0);  // left release stops what sounds last
  EXPECT_EQ(ui.noteDisplay->Caption(), "");
  EXPECT_EQ(Notes(), (std::vector<std::uint32_t>{0x00003C9C, 0x0064319C, 0x0000319C, 0x00643C9C,
                                                 0x00003C9C}));
  Press(0, 0, platform::TMouseButton::mbRight);  // not recording: nothing
  EXPECT_EQ(form->Color(), colors::kNavy);
  EXPECT_EQ(Notes().size(), 5u);
}

TEST_F(WindowTest, MiddleReleaseOutsideThePictureIsLostAndTheNoteSoundsOn) {
  Click(ui.midiButton);
  sim.midi.events.clear();
  Press(30, 60, platform::TMouseButton::mbMiddle);
  sim.windows.MouseUp(nullptr, platform::TMouseButton::mbMiddle, 0, 0);
  sim.windows.ProcessMessages();
  EXPECT_EQ(Notes().size(), 2u);  // off (nothing), on: no note-off arrived
  Press(50, 60);
  EXPECT_EQ(Notes()[2], 0x0000329Cu);  // the next press ends it
  // The left button is captured: its release arrives even outside the picture.
  sim.windows.MouseUp(nullptr, platform::TMouseButton::mbLeft, 0, 0);
  sim.windows.ProcessMessages();
  EXPECT_EQ(Notes().back(), 0x0000349Cu);
}

// The left button is captured, so a middle press while it is held arrives with the pointer
// anywhere: off the picture it is no key press, sounds nothing and records nothing.
TEST_F(WindowTest, ACapturedPressOffThePicturePlaysAndRecordsNothing) {
  Click(ui.midiButton);
  Click(ui.recordButton);
  Press(30, 60);  // D, held
  const std::vector<std::string> lines = Lines();
  const std::size_t notes = Notes().size();
  for (const auto& [x, y] : {std::pair{-20, 60}, std::pair{-1, 10}, std::pair{2000, 60},
                             std::pair{900, 10}, std::pair{30, 70}, std::pair{30, -5}}) {
    Press(x, y, platform::TMouseButton::mbMiddle);
    EXPECT_EQ(Notes().size(), notes) << x << "," << y;
  }
  EXPECT_EQ(Lines(), lines);
  EXPECT_EQ(ui.noteDisplay->Caption(), "音程=50");
  Release(-20, 60);  // the release still ends the note
  EXPECT_EQ(Notes().back(), 0x0000329Cu);
  EXPECT_EQ(Lines().back(), "noteoff=00050");
}

TEST_F(WindowTest, CloseWhenNotModifiedReleasesWaitsReacquiresAndEnds) {
  const std::int64_t start = sim.windows.NowMs();
  Click(ui.closeButton);
  EXPECT_TRUE(sim.windows.quitPosted);
  EXPECT_TRUE(sim.windows.shownBoxes.empty());
  EXPECT_GT(sim.windows.NowMs() - start, 500);
  EXPECT_TRUE(ui.midiOut->Active());
}

TEST_F(WindowTest, CloseWithAModifiedRecordAsksFirst) {
  form->Document().SetModified(true);
  sim.windows.boxAnswers = {platform::mb::kIdYes};
  sim.windows.dialogAnswers = {std::nullopt};  // save dialog cancelled
  Click(ui.closeButton);
  EXPECT_FALSE(sim.windows.quitPosted);
  EXPECT_TRUE(ui.midiOut->Active());
  ASSERT_EQ(sim.windows.shownBoxes.size(), 1u);
  EXPECT_EQ(sim.windows.shownBoxes[0].text,
            "演奏記録が変更されている可能性があります。\r\nファイル出力しますか？");
  sim.windows.boxAnswers = {platform::mb::kIdCancel};
  Click(ui.closeButton);
  EXPECT_FALSE(sim.windows.quitPosted);
  sim.windows.boxAnswers = {platform::mb::kIdNo};
  Click(ui.closeButton);
  EXPECT_TRUE(sim.windows.quitPosted);
  EXPECT_EQ(sim.windows.shownDialogs.size(), 1u);  // nothing was written
}

}  // namespace

namespace {

// A device that refuses messages after it was acquired (unplugged, or a driver that fails) is
// named to the user in a box, once per acquire and never from inside the note path; the notes
// go on being handed to it.
TEST_F(WindowTest, ADeviceThatRefusesMessagesIsToldOnce) {
  Click(ui.midiButton);
  sim.midi.failShortMsg = true;
  for (int i = 0; i < 3; ++i) {
    Press(145, 60);
    Release(145, 60);
  }
  EXPECT_TRUE(sim.windows.shownBoxes.empty());  // not inside the handlers that met it
  sim.windows.Advance(10);
  ASSERT_EQ(sim.windows.shownBoxes.size(), 1u);
  EXPECT_NE(sim.windows.shownBoxes[0].text.find("ＭＩＤＩ機器が送信を受け付けませんでした"),
            std::string::npos);
  Click(ui.midiButton);  // released
  Click(ui.midiButton);  // acquired again: a new refusal is told again
  Press(145, 60);
  Release(145, 60);
  sim.windows.Advance(10);
  EXPECT_EQ(sim.windows.shownBoxes.size(), 2u);
  sim.midi.failShortMsg = false;
}

}  // namespace
