// Recording a take: the record layout, and the window's timers that count its times.

#include "keyboard/record/record_format.h"
#include "keyboard/window/keyboard_window.h"

namespace melodan {

void KeyboardWindow::RecordClick() {
  SavedHeight = ClientHeight();
  SetClientHeight(280);
  sizeBar->SetVisible(false);
  deviceList->SetBounds(deviceList->Left(), deviceList->Top(), 0, 0);
  channelUpDown->SetVisible(false);
  volumeUpDown->SetVisible(false);
  session_->Record(deviceList->DevN(), channelDisplay->Caption(), volumeDisplay->Caption());
  // The take begins with the instrument that sounds, unless that is the list's first, which a
  // take plays without a line (as takes always have).
  if (const std::optional<std::uint8_t> program = ShownInstrument(); program && *program != 0) {
    recorder_.ProgramChosen(*program);
  }
  gapTimer->SetInterval(50);
}

void KeyboardWindow::NoteTimerTick() { recorder_.NoteTick(); }

void KeyboardWindow::GapTimerTick() { recorder_.GapTick(); }

}  // namespace melodan
