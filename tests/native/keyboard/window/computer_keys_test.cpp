// Playing from the computer keyboard through the window: the same note path as the mouse, one
// note at a time, auto-repeat ignored, the octave shift shown, keys left to edit fields, the
// panic key, and takes that are byte for byte those of the mouse.

#include <string>
#include <vector>

#include "platform/ui/messages.h"
#include "tests/native/keyboard/window/window_fixture.h"

namespace {

using testing_support::WindowTest;

constexpr std::uint16_t kZ = 0x2C, kX = 0x2D, kC = 0x2E, kQ = 0x10, kI = 0x17;
constexpr std::uint16_t kPageUpScan = 0x149, kPageDownScan = 0x151, kEscapeScan = 0x01;

class ComputerKeysTest : public WindowTest {
 protected:
  ComputerKeysTest() { Click(ui.midiButton); }
  void Down(std::uint16_t scan, bool repeat = false) {
    sim.windows.KeyDown(*form, scan, 0x41, repeat);
    sim.windows.ProcessMessages();
  }
  void Up(std::uint16_t scan) {
    sim.windows.KeyUp(*form, scan, 0x41);
    sim.windows.ProcessMessages();
  }
  void Special(std::uint16_t scan, std::uint16_t vk) {
    sim.windows.KeyDown(*form, scan, vk);
    sim.windows.KeyUp(*form, scan, vk);
    sim.windows.ProcessMessages();
  }
  // Note-ons (velocity > 0) and note-offs as "+60" and "-60".
  std::vector<std::string> NoteEvents() const {
    std::vector<std::string> out;
    for (std::uint32_t m : Notes()) {
      if ((m & 0xF0) != 0x90) continue;
      out.push_back(((m >> 16) != 0 ? "+" : "-") + std::to_string((m >> 8) & 0xFF));
    }
    return out;
  }
};

TEST_F(ComputerKeysTest, OneNoteAtATimeAutoRepeatIgnoredNoSilentRetrigger) {
  Down(kZ);
  EXPECT_EQ(ui.noteDisplay->Caption(), "音程=60");
  EXPECT_GT(ui.keyboardImage->CurrentMark().width, 0);  // drawn pressed
  Down(kZ, true);                                       // auto-repeat
  Down(kZ, true);
  Down(kX);  // a new key ends the sounding note
  Up(kZ);    // released while another sounds: nothing
  Down(kX, true);
  Up(kX);  // the sounding key's release ends it
  EXPECT_EQ(ui.keyboardImage->CurrentMark().width, 0);
  Down(kC);
  Down(kQ);
  Up(kQ);  // returns to nothing though C is still held
  Up(kC);
  EXPECT_EQ(NoteEvents(), (std::vector<std::string>{"-60", "+60", "-60", "+62", "-62", "-62", "+64",
                                                    "-64", "+72", "-72"}));
  EXPECT_TRUE(sim.windows.passedKeys.empty());  // no note key reached a control
}

TEST_F(ComputerKeysTest, PageKeysShiftBothRowsWithinTheKeyboardAndShowIt) {
  EXPECT_EQ(ui.octaveDisplay->Caption(), "ｷｰ ｵｸﾀｰﾌﾞ ±0");
  Special(kPageUpScan, platform::kVkPageUp);
  Special(kPageUpScan, platform::kVkPageUp);
  EXPECT_EQ(ui.octaveDisplay->Caption(), "ｷｰ ｵｸﾀｰﾌﾞ +2");
  sim.midi.events.clear();
  Down(kI);  // 84 + 24 = 108: off the keyboard, plays nothing and ends nothing
  Up(kI);
  Down(kQ);  // 96
  Up(kQ);
  for (int i = 0; i < 6; ++i) Special(kPageDownScan, platform::kVkPageDown);
  EXPECT_EQ(ui.octaveDisplay->Caption(), "ｷｰ ｵｸﾀｰﾌﾞ -3");  // no further than any key reaches
  Down(kZ);                                                // 24: nothing
  Down(kQ);                                                // 36: nothing
  Special(kPageUpScan, platform::kVkPageUp);
  Down(kQ);  // 48
  EXPECT_EQ(NoteEvents(), (std::vector<std::string>{"-60", "+96", "-96", "-96", "+48"}));
}

TEST_F(ComputerKeysTest, KeysTypeTextWhileAnEditFieldHasTheFocus) {
  sim.windows.textFocus = true;
  sim.midi.events.clear();
  Down(kZ);
  Up(kZ);
  Special(kEscapeScan, platform::kVkEscape);
  Special(kPageUpScan, platform::kVkPageUp);
  EXPECT_TRUE(Notes().empty());
  EXPECT_EQ(sim.windows.passedKeys.size(), 6u);
  EXPECT_EQ(form->OctaveShift(), 0);
  // A note started before the focus moved into the field still ends with its key.
  sim.windows.textFocus = false;
  Down(kX);
  sim.windows.textFocus = true;
  Up(kX);
  EXPECT_EQ(NoteEvents().back(), "-62");
}

TEST_F(ComputerKeysTest, EscapeAndTheDeviceReleaseSilenceEveryChannelUsed) {
  Down(kZ);
  ui.channelUpDown->UserStep(platform::TUDBtnType::btNext);  // channel 14
  Down(kX);
  sim.midi.events.clear();
  Special(kEscapeScan, platform::kVkEscape);
  // All Notes Off and All Sound Off on channels 13 and 14.
  EXPECT_EQ(Notes(), (std::vector<std::uint32_t>{0x00007BBC, 0x000078BC, 0x00007BBD, 0x000078BD}));
  sim.midi.events.clear();
  Click(ui.midiButton);  // MIDI解放
  EXPECT_EQ(Notes(), (std::vector<std::uint32_t>{0x00007BBC, 0x000078BC, 0x00007BBD, 0x000078BD}));
  EXPECT_FALSE(ui.midiOut->Active());
}

// With a drop-down list open (the instrument list), Escape still silences and goes on to the
// list, which closes on it; without one the window keeps it.
TEST_F(ComputerKeysTest, EscapeWithAListOpenSilencesAndClosesTheList) {
  Down(kZ);
  for (const bool listOpen : {true, false}) {
    SCOPED_TRACE(listOpen ? "list open" : "no list");
    sim.windows.listOpen = listOpen;
    sim.windows.passedKeys.clear();
    sim.midi.events.clear();
    Special(kEscapeScan, platform::kVkEscape);
    EXPECT_EQ(Notes(), (std::vector<std::uint32_t>{0x00007BBC, 0x000078BC}));
    EXPECT_EQ(sim.windows.passedKeys.size(), listOpen ? 2u : 0u);  // its press and release
  }
  sim.windows.listOpen = false;
}

TEST_F(ComputerKeysTest, ATakeFromKeysIsByteForByteTheSameTakeFromTheMouse) {
  // The lines of each take, kept before the cancel takes them away again.
  std::vector<std::string> byMouse, byKeys;
  Click(ui.recordButton);
  for (int x : {145, 165, 185}) {  // C, D and E of the second octave
    sim.windows.Advance(120);
    Press(x, 60);
    sim.windows.Advance(230);
    Release(x, 60);
  }
  byMouse = form->Document().Lines();
  Click(ui.checkButton);
  Click(ui.cancelButton);
  Click(ui.recordButton);
  for (std::uint16_t scan : {kZ, kX, kC}) {
    sim.windows.Advance(120);
    Down(scan);
    sim.windows.Advance(230);
    Up(scan);
  }
  byKeys = form->Document().Lines();
  EXPECT_EQ(byKeys, byMouse);
  ASSERT_EQ(byKeys.size(), 16u);
  EXPECT_EQ(byKeys[5], "noteon_=00060 . ド       オクタ=3");
}

}  // namespace
