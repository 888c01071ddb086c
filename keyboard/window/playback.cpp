// Playback: one run over the record's lines through the note creator, waiting the recorded
// times scaled by the speed bar; play, loop play, loop stop, confirm and cancel.

#include <algorithm>

#include "keyboard/record/record_format.h"
#include "keyboard/window/Unit1.h"
#include "platform/core/exception.h"
#include "platform/core/services.h"
#include "platform/ui/application.h"

namespace melodan {

void TForm1::Delay(int ms) {
  // Waits on the 1 ms clock and keeps the window responsive; the processor sleeps between
  // messages. The wait ends at the first look past its deadline.
  auto& windows = platform::Windows();
  const std::int64_t deadline = windows.NowUs() + std::int64_t{ms} * 1000;
  for (;;) {
    platform::Application().ProcessMessages();
    if (windows.NowUs() > deadline || platform::Application().Terminated()) return;
    windows.WaitForMessage(std::min(deadline + 1, platform::TTimer::NextDueUs()));
  }
}

void TForm1::PlayLine(int index) {
  const record::ParsedLine line = record::Parse(memo1->Line(index));
  if (!line.ok) throw platform::Exception("'" + line.numberText + "' は整数ではありません");
  if (line.key == record::kNoteOn) {
    gMpCreateNote1->NoteOff();
    gMpCreateNote1->SetNN(static_cast<std::uint8_t>(line.value));
    gMpCreateNote1->NoteOn();
  } else if (line.key == record::kNoteOff) {
    gMpCreateNote1->NoteOff();
  } else if (line.key == record::kLength || line.key == record::kPause) {
    Delay(static_cast<int>(static_cast<std::int64_t>(line.value) * SpeedPercent / 100));
  } else if (line.key == record::kChannel) {
    gMpCreateNote1->SetCh(static_cast<std::uint8_t>(line.value));
  } else if (line.key == record::kVelocity) {
    gMpCreateNote1->SetVel(static_cast<std::uint8_t>(line.value));
  }
}

void TForm1::Button11Click() {
  if (Color() != colors::kMaroon) SetColor(colors::kPurple);
  Recording = false;
  for (platform::TControl* c : std::initializer_list<platform::TControl*>{
           gMpOutPortCombo1, UpDown1, UpDown2, Button7, Button8, Button11, Button6}) {
    c->SetEnabled(false);
  }
  int first;
  if (!PlayWhole) {
    gMpdMidiOut1->SetActive(false);
    Delay(1500);
    Button4Click();
    first = TakeStart;
  } else {
    first = 1;
    if (!gMpdMidiOut1->Active()) Button4Click();
  }
  Running = true;
  LineCount = memo1->Count();
  // LineCount is read anew for every line: a file read during the run changes it.
  for (int i = first; i < LineCount && Running; ++i) PlayLine(i);
  if (!PlayWhole) {
    for (TButton* b : {Button11, Button7, Button8}) b->SetEnabled(true);
  } else {
    Button11->SetEnabled(true);
  }
  Button6->SetEnabled(true);
  SetColor(colors::kNavy);
  for (platform::TControl* c :
       std::initializer_list<platform::TControl*>{gMpOutPortCombo1, UpDown1, UpDown2}) {
    c->SetEnabled(true);
  }
}

void TForm1::SetSpeedBar(bool enabled) {
  ScrollBar1->SetEnabled(enabled);
  ScrollBar1->SetPosition(100);
  SpeedPercent = ScrollBar1->Position();
}

void TForm1::ScrollBar1Change() { SpeedPercent = ScrollBar1->Position(); }

void TForm1::Button6Click() {
  SetColor(colors::kMaroon);
  for (TButton* b : {Button5, Button11, Button15}) b->SetEnabled(false);
  PlayWhole = true;
  SetSpeedBar(true);
  Button11Click();
  PlayWhole = false;
  SetSpeedBar(false);
  if (TakeStart < LineCount) {
    Button11->SetEnabled(true);
    Button5->SetEnabled(false);
    Button6->SetEnabled(false);
  } else {
    Button11->SetEnabled(false);
    for (TButton* b : {Button5, Button6, Button15}) b->SetEnabled(true);
  }
  SetColor(colors::kNavy);
}

void TForm1::Button15Click() {
  Button15->SetEnabled(false);
  Button16->SetEnabled(true);
  Button9->SetEnabled(false);
  Running = true;
  SetSpeedBar(true);
  while (Running) {
    SetColor(colors::kMaroon);
    Button5->SetEnabled(false);
    PlayWhole = true;
    Button11Click();
    Button11->SetEnabled(false);
    Button6->SetEnabled(false);
    SetColor(colors::kNavy);
    Delay(4000);
  }
  PlayWhole = false;
  SetSpeedBar(false);
  for (platform::TControl* c : std::initializer_list<platform::TControl*>{
           gMpOutPortCombo1, UpDown1, UpDown2, Button7, Button8, Button11}) {
    c->SetEnabled(false);
  }
  Button6->SetEnabled(true);
  SetColor(colors::kNavy);
  Button15->SetEnabled(true);
  Button16->SetEnabled(false);
  Button9->SetEnabled(true);
  Button5->SetEnabled(true);
}

void TForm1::Button16Click() { Running = false; }

// Back from the record layout when a take is confirmed or cancelled; the take buttons go off.
void TForm1::EnterNormalLayout() {
  SetClientHeight(SavedHeight);
  TrackBar2->SetVisible(true);
  Button5->SetEnabled(true);
  gMpOutPortCombo1->SetBounds(gMpOutPortCombo1->Left(), gMpOutPortCombo1->Top(), 65, 20);
  UpDown1->SetVisible(true);
  UpDown2->SetVisible(true);
  for (TButton* b : {Button7, Button8, Button11}) b->SetEnabled(false);
}

void TForm1::Button7Click() {
  EnterNormalLayout();
  TakeStart = LineCount;
  for (TButton* b : {Button9, Button10, Button15}) b->SetEnabled(true);
}

void TForm1::Button8Click() {
  for (int i = LineCount - 1; i >= TakeStart; --i) memo1->Delete(i);
  EnterNormalLayout();
  LineCount = TakeStart;
  Button9->SetEnabled(true);
  Button15->SetEnabled(true);
}

}  // namespace melodan
