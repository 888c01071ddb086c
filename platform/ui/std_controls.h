#pragma once
// Buttons, labels, up-downs, the track bar and the scroll bar.

#include <functional>
#include <string>

#include "platform/ui/controls.h"

namespace platform {

class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* owner);
  ControlKind Kind() const override { return ControlKind::Button; }
  // A click: by the user, or by the program, which runs the handler even when the button is
  // disabled.
  void Click();
  TNotifyEvent OnClick;
};

enum class TAlignment { taLeftJustify, taCenter };

class TLabel : public TCustomLabel {
 public:
  explicit TLabel(TComponent* owner);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment alignment);
  // Centred vertically too (the text sits in the middle of the label's height).
  bool CenterVertically() const { return centerVertically_; }
  void SetCenterVertically(bool value) { centerVertically_ = value; }

 private:
  TAlignment alignment_ = TAlignment::taLeftJustify;
  bool centerVertically_ = false;
};

enum class TUDBtnType { btNext, btPrev };

// Arrows that step a position within a range, beside a buddy control. No wrap-around: a step
// past either end changes nothing and calls no handler.
class TUpDown : public TWinControl {
 public:
  explicit TUpDown(TComponent* owner);
  ControlKind Kind() const override { return ControlKind::UpDown; }
  int Min() const { return min_; }
  int Max() const { return max_; }
  void SetRange(int min, int max);
  int Position() const { return position_; }
  void SetPosition(int position);
  TControl* Associate() const { return associate_; }
  void SetAssociate(TControl* buddy) { associate_ = buddy; }
  // The user pressed an arrow.
  void UserStep(TUDBtnType button);
  std::function<void(TComponent* sender, TUDBtnType button)> OnClick;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  int min_ = 0, max_ = 100, position_ = 0;
  TControl* associate_ = nullptr;
};

// A position within a range, moved by the user; the program's changes fire OnChange too.
class TRangeControl : public TWinControl {
 public:
  using TWinControl::TWinControl;
  int Min() const { return min_; }
  int Max() const { return max_; }
  void SetRange(int min, int max);
  int Position() const { return position_; }
  void SetPosition(int position);
  TNotifyEvent OnChange;

 private:
  int min_ = 0, max_ = 100, position_ = 0;
};

class TTrackBar : public TRangeControl {
 public:
  explicit TTrackBar(TComponent* owner);
  ControlKind Kind() const override { return ControlKind::TrackBar; }
};

class TScrollBar : public TRangeControl {
 public:
  explicit TScrollBar(TComponent* owner);
  ControlKind Kind() const override { return ControlKind::ScrollBar; }
  int SmallChange() const { return smallChange_; }
  int LargeChange() const { return largeChange_; }
  void SetSteps(int small, int large) {
    smallChange_ = small;
    largeChange_ = large;
  }

 private:
  int smallChange_ = 1, largeChange_ = 1;
};

}  // namespace platform
