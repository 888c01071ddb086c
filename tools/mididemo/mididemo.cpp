// A short demonstration of the MIDI pipe on the real platform: a window with the note creator,
// a tap that prints every message passing through it, the output drain and the device list.
// It acquires the chosen device (the first argument, default 0; -1 is the mapper), plays a
// phrase and prints what it sent.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "keyboard/midipipe/midpipC1.h"
#include "keyboard/midipipe/midpipe1.h"
#include "platform/ui/application.h"
#include "platform/win32/platform.h"

namespace {

using midipipe::TgMidiPipe;

// A receiver in the middle of the chain: prints each message, then forwards it.
class Tap final : public midipipe::TgMpReceivable {
 public:
  explicit Tap(platform::TComponent* owner) : TgMpReceivable(owner) { DefineRoles(); }
  void ReceiveShortMsg(TgMidiPipe* sender, std::uint32_t msg) override {
    char line[96];
    std::snprintf(line, sizeof line, "%-16s status=0x%02X data1=%3u data2=%3u  (0x%08X)",
                  sender->Name().c_str(), msg & 0xFF, (msg >> 8) & 0xFF, (msg >> 16) & 0xFF, msg);
    std::printf("%s\n", line);
    std::fflush(stdout);
    SetCaption(line);
    SendShortMsg(msg);
  }
  void ReceiveLongMsg(TgMidiPipe*, platform::TStream*) override {}
  void Trigger() override {}
};

// Waits while the window stays responsive.
void Wait(DWORD ms) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < ms) {
    platform::Application().ProcessMessages();
    Sleep(5);
  }
}

template <typename T>
T* Place(platform::TForm& form, const char* name, int top) {
  auto* c = new T(&form);
  c->SetName(name);
  c->SetParent(&form);
  c->SetBounds(10, top, 300, 22);
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  platform::win32::InstallWin32Platform();
  platform::Application().Title = "MIDI demo";
  const int devN = argc > 1 ? std::atoi(argv[1]) : 0;

  platform::TForm form(nullptr);
  form.SetName("DemoForm");
  form.SetCaption("Melodan MIDI pipe demo");
  form.SetColor(platform::clNavy);
  form.SetBounds(40, 40, 340, 140);
  auto* note = Place<midipipe::TgMpCreateNote>(form, "gMpCreateNote1", 10);
  auto* tap = Place<Tap>(form, "tap", 34);
  auto* out = Place<midipipe::TgMpdMidiOut>(form, "gMpdMidiOut1", 58);
  auto* combo = Place<midipipe::TgMpOutPortCombo>(form, "gMpOutPortCombo1", 90);
  combo->SetHint("ＭＩＤＩデバイス選択");
  combo->SetMidiOut(out);
  note->SetReceiver(tap);
  tap->SetReceiver(out);
  form.FinishLoading();
  form.Show();

  std::printf("MIDI output devices:\n");
  for (std::size_t i = 0; i < combo->Items().size(); ++i) {
    std::printf("  %2d  %s\n", static_cast<int>(i) + combo->DevNOffset(),
                combo->Items()[i].c_str());
  }
  int status = 0;
  try {
    out->SetDevN(devN);
    combo->SetItemIndex(devN - combo->DevNOffset());
    out->SetActive(true);
    std::printf("playing on %d: %s\n", out->DevN(), out->DevName().c_str());
    note->SetCh(13);
    const int phrase[] = {60, 62, 64, 65, 67, 69, 71, 72, 67, 64, 60};
    for (int nn : phrase) {
      note->NoteOff();
      note->SetNN(static_cast<std::uint8_t>(nn));
      note->NoteOn();
      Wait(180);
    }
    note->NoteOff();
    Wait(1500);  // leave the window up for a moment after the phrase
    out->SetActive(false);
  } catch (const std::exception& e) {
    std::printf("error: %s\n", e.what());
    status = 1;
  }
  std::fflush(stdout);
  return status;
}
