/*
 * Holds the state of the standard controls. Setters store the new value before they announce it,
 * and a handler, where one runs, comes last and so reads the new state. The User methods carry the
 * user's actions and run handlers; the check box's and up-down's setters run none, while a range
 * control's setter does.
 */
#include "platform/ui/std_controls.h"

#include <algorithm>

#include "platform/ui/window_system.h"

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

void TLabel::SetTransparent(bool value) {
  transparent_ = value;
  Changed(Aspect::Color);
}

void TLabel::SetAutoSize(bool value) {
  autoSize_ = value;
  TextChanged();
}

void TLabel::TextChanged() {
  // Switching auto-size off comes through here too and leaves the bounds as last measured.
  if (!autoSize_) return;
  const TextExtent extent = Windows().MeasureText(EffectiveFont(), Caption());
  // A centred label keeps its centre.
  int left = Left();
  // Half the difference in width moves the left edge: a label 100 wide at 20 whose text measures
  // 60 goes to 40.
  if (alignment_ == TAlignment::taCenter) left += (Width() - extent.width) / 2;
  SetBounds(left, Top(), extent.width, extent.height);
}

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner) {}

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner) {}

void TCheckBox::SetChecked(bool value) {
  if (value == checked_) return;
  checked_ = value;
  Changed(Aspect::Checked);
}

void TCheckBox::UserToggled() {
  checked_ = !checked_;
  Changed(Aspect::Checked);
  if (OnClick) OnClick(this);
}

TEdit::TEdit(TComponent* owner) : TWinControl(owner) { SetColor(clWindow); }

void TEdit::UserEdited(const std::string& text) {
  if (text == Text()) return;
  SetCaption(text);
  if (OnChange) OnChange(this);
}

TProgressBar::TProgressBar(TComponent* owner) : TWinControl(owner) {}

void TProgressBar::SetRange(int min, int max) {
  min_ = min;
  // std::clamp needs ordered bounds, so a max below min is raised to min.
  max_ = std::max(min, max);
  position_ = std::clamp(position_, min_, max_);
  Changed(Aspect::Range);
}

void TProgressBar::SetStep(int step) {
  step_ = step;
  Changed(Aspect::Range);
}

void TProgressBar::SetPosition(int position) {
  const int clamped = std::clamp(position, min_, max_);
  if (clamped == position_) return;
  position_ = clamped;
  Changed(Aspect::Position);
}

TUpDown::TUpDown(TComponent* owner) : TWinControl(owner) {}

void TUpDown::SetRange(int min, int max) {
  min_ = min;
  max_ = max;
  // Here max_ keeps the value given and only the clamp raises it: with 10 to 5 the position is 10,
  // and UserStep refuses both arrows.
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
  // Forgets the associated control on its removal, so that Associate() does not go on returning
  // it.
  if (operation == TOperation::opRemove && component == associate_) associate_ = nullptr;
}

void TRangeControl::SetRange(int min, int max) {
  min_ = min;
  max_ = max;
  // A range that cuts off the old position runs OnChange: at 80, SetRange(0, 50) moves to 50.
  SetPosition(position_);
}

void TRangeControl::SetPosition(int position) {
  const int clamped = std::clamp(position, min_, std::max(min_, max_));
  if (clamped == position_) {
    // Announced even when the position stays, because SetRange relies on this call to report new
    // bounds.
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
