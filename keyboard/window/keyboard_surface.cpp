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
    if (recorder_.Recording()) {
      gapTimer->SetInterval(0);
      SetColor(colors::kOlive);
    }
    return;
  }
  const std::optional<int> note = NoteAt(x, y, keyboardImage->Width(), keyboardImage->Height());
  if (note) PressNote(static_cast<std::uint8_t>(*note));
}

void KeyboardWindow::KeyboardMouseUp(platform::TMouseButton button, int, int) {
  if (button != platform::TMouseButton::mbRight) ReleaseNote();
}

void KeyboardWindow::PressNote(std::uint8_t note) {
  gapTimer->SetInterval(0);
  noteTimer->SetInterval(50);
  recorder_.RestartNoteTicks();
  notes_->Start(note);
  noteDisplay->SetCaption("音程=" + std::to_string(note));
  if (!recorder_.Recording()) return;
  if (Color() == colors::kOlive) SetColor(colors::kGrey);
  recorder_.NotePressed(note);
}

void KeyboardWindow::ReleaseNote() {
  noteTimer->SetInterval(0);
  gapTimer->SetInterval(50);
  recorder_.RestartGapTicks();
  notes_->Stop();
  noteDisplay->SetCaption("");
  recorder_.NoteReleased(notes_->Note());
}

}  // namespace melodan
