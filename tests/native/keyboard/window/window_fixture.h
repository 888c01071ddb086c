#pragma once
// The keyboard window on the simulated platform: a machine with the mapper and two devices, a
// virtual clock, and the user's hands (clicks, presses on the keyboard picture, answers).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "keyboard/window/keyboard_window.h"
#include "platform/sim/platform.h"
#include "platform/ui/application.h"
#include "tests/shared/named_component.h"

namespace testing_support {

using melodan::KeyboardWindow;
using platform::TMouseButton;

// Members are public so that table-driven tests can run scenarios given as lambdas.
class WindowTest : public ::testing::Test {
 public:
  WindowTest() {
    sim.midi.SetDevices({"Dev A", "Dev B"}, true);
    platform::Application().Restart();
    Open();
  }
  ~WindowTest() override { form.reset(); }

  // A new window in place of the one there is, shown, with `ui` pointing at its controls.
  void Open() {
    form.reset();
    form = std::make_unique<KeyboardWindow>(nullptr);
    FindKeyboardControls(*form, ui);
    ui.noteCreator = Named<midipipe::TgMpCreateNote>(*form, "noteCreator");
    ui.midiOut = Named<midipipe::TgMpdMidiOut>(*form, "midiOut");
    form->Show();
    sim.windows.ProcessMessages();
  }

  // A click the user makes: only an enabled, visible button can be clicked. It is handled
  // like a message, so an error it raises goes to the default display. What it sets going
  // (playback, the close) is carried on to its end, with whatever the test scheduled meanwhile.
  void Click(platform::TButton* button) {
    ASSERT_TRUE(button->Enabled()) << button->Caption() << " is disabled";
    ASSERT_TRUE(button->Visible()) << button->Caption() << " is hidden";
    sim.windows.After(0, [button] { button->Click(); });
    sim.windows.ProcessMessages();
    Settle();
  }
  // Lets the virtual clock run until neither playback nor the close is under way (at most an
  // hour of it, so that a loop nobody stops fails the test instead of hanging it).
  void Settle() {
    const std::int64_t limit = sim.windows.NowMs() + 3600 * 1000;
    while (form && form->Busy() && sim.windows.NowMs() < limit) sim.windows.HandleMessage();
    ASSERT_FALSE(form && form->Busy()) << "still busy after an hour";
  }
  // Presses and releases on the keyboard picture, processed at once.
  void Press(int x, int y, TMouseButton b = TMouseButton::mbLeft) {
    sim.windows.MouseDown(*ui.keyboardImage, b, x, y);
    sim.windows.ProcessMessages();
  }
  void Release(int x, int y, TMouseButton b = TMouseButton::mbLeft) {
    sim.windows.MouseUp(ui.keyboardImage, b, x, y);
    sim.windows.ProcessMessages();
  }
  // Starts a take and plays note 60 once: a pause of `pauseMs`, the key held `holdMs`.
  void RecordOneNote(int pauseMs, int holdMs) {
    Click(ui.recordButton);
    sim.windows.Advance(pauseMs);
    Press(145, 60);
    sim.windows.Advance(holdMs);
    Release(145, 60);
  }
  std::vector<std::string> Lines() const { return ui.recordView->Lines(); }
  std::vector<std::string> LinesFrom(int index) const {
    const auto& all = ui.recordView->Lines();
    return std::vector<std::string>(all.begin() + index, all.end());
  }
  std::vector<std::uint32_t> Notes() const { return sim.midi.ShortMessages(); }
  // Short messages with their times on the virtual clock.
  std::vector<std::pair<std::int64_t, std::uint32_t>> TimedNotes() const {
    std::vector<std::pair<std::int64_t, std::uint32_t>> out;
    for (const auto& e : sim.midi.events) {
      if (e.call == platform::sim::SimMidiOut::Call::ShortMsg) out.emplace_back(e.time, e.msg);
    }
    return out;
  }

  // Enabled states in the order 記録 確認 確定 取消 再生 ﾌｧｲﾙ入力 ﾌｧｲﾙ出力 ループ再生 ループ停止
  // speed-bar device-list+up-downs, as '1' (on) and '0' (off).
  std::string States() const {
    const platform::TControl* controls[] = {ui.recordButton,  ui.checkButton,    ui.confirmButton,
                                            ui.cancelButton,  ui.playButton,     ui.fileInButton,
                                            ui.fileOutButton, ui.loopPlayButton, ui.loopStopButton,
                                            ui.speedBar,      ui.deviceList};
    std::string out;
    for (const platform::TControl* c : controls) out += c->Enabled() ? '1' : '0';
    const bool updowns = ui.channelUpDown->Enabled() && ui.volumeUpDown->Enabled();
    if (updowns != ui.deviceList->Enabled()) out.back() = '?';
    return out;
  }
  // Compares with a row where '.' means unchanged (not compared).
  static std::string Masked(const std::string& actual, const std::string& expected) {
    std::string out = actual;
    for (std::size_t i = 0; i < out.size() && i < expected.size(); ++i) {
      if (expected[i] == '.') out[i] = '.';
    }
    return out;
  }

  // The window's controls and its pipe, found by their names.
  struct Controls : melodan::KeyboardControls {
    midipipe::TgMpCreateNote* noteCreator = nullptr;
    midipipe::TgMpdMidiOut* midiOut = nullptr;
  };

  platform::sim::SimPlatform sim;
  std::unique_ptr<KeyboardWindow> form;
  Controls ui;
};

}  // namespace testing_support
