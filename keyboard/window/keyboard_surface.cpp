// Playing the drawn keyboard: a press sounds the mapped note, the release stops it. The
// keyboard is monophonic: every press first ends the sounding note.

#include "keyboard/record/record_format.h"
#include "keyboard/window/Unit1.h"
#include "keyboard/window/note_mapping.h"

namespace melodan {

void TForm1::img1_mdown(platform::TMouseButton button, int x, int y) {
  if (button == platform::TMouseButton::mbRight) {
    // While recording, the pause counter stops so a short pause can be recorded while the
    // next key is looked for.
    if (Recording) {
      Timer2->SetInterval(0);
      SetColor(colors::kOlive);
    }
    return;
  }
  const std::optional<int> note = NoteAt(x, y, Image1->Width(), Image1->Height());
  if (note) md(static_cast<std::uint8_t>(*note));
}

void TForm1::img1_mup(platform::TMouseButton button, int, int) {
  if (button != platform::TMouseButton::mbRight) mu();
}

void TForm1::md(std::uint8_t note) {
  Timer2->SetInterval(0);
  Timer1->SetInterval(50);
  NoteTicks = 0;
  gMpCreateNote1->NoteOff();
  gMpCreateNote1->SetNN(note);
  gMpCreateNote1->NoteOn();
  Label3->SetCaption("音程=" + std::to_string(note));
  if (!Recording) return;
  if (Color() == colors::kOlive) SetColor(colors::kGrey);
  LineCount += 2;
  AppendLine(record::SettingLine(record::kPause, (GapTicks + 1) * 50));
  AppendLine(record::NoteOnLine(note));
}

void TForm1::mu() {
  Timer1->SetInterval(0);
  Timer2->SetInterval(50);
  GapTicks = 0;
  gMpCreateNote1->NoteOff();
  Label3->SetCaption("");
  if (!Recording) return;
  LineCount += 2;
  AppendLine(record::SettingLine(record::kLength, (NoteTicks + 1) * 50));
  AppendLine(record::NoteOffLine(gMpCreateNote1->NN()));
}

}  // namespace melodan
