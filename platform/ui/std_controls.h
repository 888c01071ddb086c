#pragma once
// Buttons, labels, group boxes, check boxes, one-line edits, up-downs, the track bar, the scroll
// bar and the progress bar.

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
  // Only the text is painted: what lies below shows between the letters.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);
  // The label takes the size of its text, measured in its font by the window system, whenever
  // the caption or the font changes (and at once when switched on).
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);

 protected:
  void TextChanged() override;

 private:
  TAlignment alignment_ = TAlignment::taLeftJustify;
  bool centerVertically_ = false;
  bool transparent_ = false;
  bool autoSize_ = false;
};

// A frame with a caption around other controls.
class TGroupBox : public TWinControl {
 public:
  explicit TGroupBox(TComponent* owner);
  ControlKind Kind() const override { return ControlKind::GroupBox; }
};

// A box the user ticks and clears; the program's changes call no handler.
class TCheckBox : public TWinControl {
 public:
  explicit TCheckBox(TComponent* owner);
  ControlKind Kind() const override { return ControlKind::CheckBox; }
  bool Checked() const { return checked_; }
  void SetChecked(bool value);
  // The user clicked the box: it changes and OnClick runs.
  void UserToggled();
  TNotifyEvent OnClick;

 private:
  bool checked_ = false;
};

// A one-line text edit. Its text is its caption.
class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* owner);
  ControlKind Kind() const override { return ControlKind::Edit; }
  const std::string& Text() const { return Caption(); }
  void SetText(const std::string& text) { SetCaption(text); }
  // The user changed the text in the window.
  void UserEdited(const std::string& text);
  TNotifyEvent OnChange;
};

// A bar that shows how far a task has come, from Min to Max.
class TProgressBar : public TWinControl {
 public:
  explicit TProgressBar(TComponent* owner);
  ControlKind Kind() const override { return ControlKind::ProgressBar; }
  int Min() const { return min_; }
  int Max() const { return max_; }
  void SetRange(int min, int max);
  int Step() const { return step_; }
  void SetStep(int step);
  int Position() const { return position_; }
  // Kept within the range.
  void SetPosition(int position);

 private:
  int min_ = 0, max_ = 100, step_ = 10, position_ = 0;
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
