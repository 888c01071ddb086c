// Playing the drawn keyboard: a press sounds the mapped note, the release stops it. The
// keyboard is monophonic: every press first ends the sounding note.

#include <algorithm>

#include "keyboard/performance/key_map.h"
#include "keyboard/record/record_format.h"
#include "keyboard/window/keyboard_window.h"
#include "keyboard/window/note_mapping.h"

namespace melodan {

void KeyboardWindow::KeyboardMouseDown(platform::TMouseButton button, int x, int y) {
  if (button == platform::TMouseButton::mbRight) {
    // While recording, the pause counter stops so a short pause can be recorded while the
    // next key is looked for.
    if (session_->RightPress()) gapTimer->SetInterval(0);
    return;
  }
  const std::optional<int> note = NoteAt(x, y, keyboardImage->Width(), keyboardImage->Height());
  if (!note) return;
  if (touchBox->Checked()) {
    const int velocity = TouchVelocity(*note, y, keyboardImage->Height());
    if (velocity != notes_->Velocity()) {
      volumeDisplay->SetCaption(std::to_string(velocity));
      notes_->SetVelocity(static_cast<std::uint8_t>(velocity));
      recorder_.SettingChanged(record::kVelocity, volumeDisplay->Caption());
    }
  }
  PressNote(static_cast<std::uint8_t>(*note));
  soundingKey_ = 0;
}

void KeyboardWindow::KeyboardMouseUp(platform::TMouseButton button, int, int) {
  if (button != platform::TMouseButton::mbRight) ReleaseNote();
}

void KeyboardWindow::PressNote(std::uint8_t note) {
  // The note goes out first; the timers and the displays follow within the same handler, before
  // any tick could come, so what they count is the same.
  notes_->Start(note);
  gapTimer->SetInterval(0);
  noteTimer->SetInterval(50);
  session_->NotePressed();
  if (recorder_.Recording()) {
    // Before the ticks restart: a note still held ends with the length they hold.
    recorder_.NotePressed(note);
  }
  recorder_.RestartNoteTicks();
  noteDisplay->SetCaption("音程=" + std::to_string(note));
  const std::optional<KeyRect> key =
      KeyRectFor(note, keyboardImage->Width(), keyboardImage->Height());
  if (key) {
    const bool black = key->top * 70 < 22 * keyboardImage->Height();
    keyboardImage->SetMark(
        {key->left, key->top, key->width, key->height, black ? colors::kGrey : colors::kSilver});
  } else {
    keyboardImage->SetMark({});
  }
}

void KeyboardWindow::ReleaseNote() {
  notes_->Stop();
  noteTimer->SetInterval(0);
  gapTimer->SetInterval(50);
  recorder_.RestartGapTicks();
  soundingKey_ = 0;
  noteDisplay->SetCaption("");
  keyboardImage->SetMark({});
  recorder_.NoteReleased(notes_->Note());
}

bool KeyboardWindow::KeyPressed(const platform::KeyStroke& key) {
  // While an edit field has the focus, keys type text.
  if (key.textFocus) return false;
  if (key.virtualKey == platform::kVkEscape) {
    notes_->Panic();
    // An open list closes on Escape, as everywhere: the key goes on to it.
    return !key.listOpen;
  }
  if (key.virtualKey == platform::kVkPageUp || key.virtualKey == platform::kVkPageDown) {
    if (key.repeat) return true;
    const int step = key.virtualKey == platform::kVkPageUp ? 1 : -1;
    octaveShift_ =
        std::clamp(octaveShift_ + step, performance::kMinOctaveShift, performance::kMaxOctaveShift);
    ShowOctaveShift();
    return true;
  }
  const performance::KeyNote played = performance::NoteForKey(key.scanCode, octaveShift_);
  if (!played.noteKey) return false;
  // Held keys repeat by themselves; a note key never reaches a button.
  if (key.repeat || !played.playable) return true;
  PressNote(static_cast<std::uint8_t>(played.note));
  soundingKey_ = key.scanCode;
  return true;
}

bool KeyboardWindow::KeyReleased(const platform::KeyStroke& key) {
  // The key whose note sounds ends it, wherever the focus went meanwhile; any other key's
  // release leaves the sounding note alone.
  if (soundingKey_ != 0 && key.scanCode == soundingKey_) {
    ReleaseNote();
    return true;
  }
  if (key.textFocus) return false;
  if (key.listOpen && key.virtualKey == platform::kVkEscape) return false;
  return performance::NoteForKey(key.scanCode, 0).noteKey ||
         key.virtualKey == platform::kVkEscape || key.virtualKey == platform::kVkPageUp ||
         key.virtualKey == platform::kVkPageDown;
}

void KeyboardWindow::ShowOctaveShift() {
  std::string text = "ｷｰ ｵｸﾀｰﾌﾞ ";
  if (octaveShift_ == 0) {
    text += "±0";
  } else {
    if (octaveShift_ > 0) text += '+';
    text += std::to_string(octaveShift_);
  }
  octaveDisplay->SetCaption(text);
}

}  // namespace melodan
