// Playing the drawn keyboard: a press sounds the mapped note, the release stops it. The
// keyboard is monophonic: every press first ends the sounding note.

#include "keyboard/record/record_format.h"
#include "keyboard/window/keyboard_window.h"
#include "keyboard/window/note_mapping.h"

namespace melodan {

void KeyboardWindow::KeyboardMouseDown(platform::TMouseButton button, int x, int y) {
  if (button == platform::TMouseButton::mbRight) {
    // While recording, the pause counter stops so a short pause can be recorded while the
    // next key is looked for.
    if (Recording) {
      gapTimer->SetInterval(0);
      SetColor(colors::kOlive);
    }
    return;
  }
  const std::optional<int> note = NoteAt(x, y, keyboardImage->Width(), keyboardImage->Height());
  if (note) md(static_cast<std::uint8_t>(*note));
}

void KeyboardWindow::KeyboardMouseUp(platform::TMouseButton button, int, int) {
  if (button != platform::TMouseButton::mbRight) mu();
}

void KeyboardWindow::md(std::uint8_t note) {
  gapTimer->SetInterval(0);
  noteTimer->SetInterval(50);
  NoteTicks = 0;
  noteCreator->NoteOff();
  noteCreator->SetNN(note);
  noteCreator->NoteOn();
  noteDisplay->SetCaption("音程=" + std::to_string(note));
  if (!Recording) return;
  if (Color() == colors::kOlive) SetColor(colors::kGrey);
  LineCount += 2;
  AppendLine(record::SettingLine(record::kPause, (GapTicks + 1) * 50));
  AppendLine(record::NoteOnLine(note));
}

void KeyboardWindow::mu() {
  noteTimer->SetInterval(0);
  gapTimer->SetInterval(50);
  GapTicks = 0;
  noteCreator->NoteOff();
  noteDisplay->SetCaption("");
  if (!Recording) return;
  LineCount += 2;
  AppendLine(record::SettingLine(record::kLength, (NoteTicks + 1) * 50));
  AppendLine(record::NoteOffLine(noteCreator->NN()));
}

}  // namespace melodan
