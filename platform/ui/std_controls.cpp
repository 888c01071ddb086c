#include "platform/ui/std_controls.h"

#include <algorithm>

namespace platform {

TButton::TButton(TComponent* owner) : TWinControl(owner) {}

void TButton::Click() {
  if (OnClick) OnClick(this);
}

TLabel::TLabel(TComponent* owner) : TCustomLabel(owner) {}

void TLabel::SetAlignment(TAlignment alignment) {
  alignment_ = alignment;
  Changed(Aspect::Caption);
}

TUpDown::TUpDown(TComponent* owner) : TWinControl(owner) {}

void TUpDown::SetRange(int min, int max) {
  min_ = min;
  max_ = max;
  position_ = std::clamp(position_, min_, std::max(min_, max_));
  Changed(Aspect::Position);
}

void TUpDown::SetPosition(int position) {
  position_ = std::clamp(position, min_, std::max(min_, max_));
  Changed(Aspect::Position);
}

void TUpDown::UserStep(TUDBtnType button) {
  const int next = position_ + (button == TUDBtnType::btNext ? 1 : -1);
  if (next < min_ || next > max_) return;
  position_ = next;
  Changed(Aspect::Position);
  if (OnClick) OnClick(this, button);
}

void TUpDown::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation == TOperation::opRemove && component == associate_) associate_ = nullptr;
}

void TRangeControl::SetRange(int min, int max) {
  min_ = min;
  max_ = max;
  SetPosition(position_);
}

void TRangeControl::SetPosition(int position) {
  const int clamped = std::clamp(position, min_, std::max(min_, max_));
  if (clamped == position_) {
    Changed(Aspect::Position);
    return;
  }
  position_ = clamped;
  Changed(Aspect::Position);
  if (OnChange) OnChange(this);
}

TTrackBar::TTrackBar(TComponent* owner) : TRangeControl(owner) {}

TScrollBar::TScrollBar(TComponent* owner) : TRangeControl(owner) {}

}  // namespace platform
