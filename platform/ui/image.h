#pragma once
// The picture control: shows a picture from the program's resources stretched to its size and
// reports mouse presses and releases. It follows the mouse from a left press to its release.

#include <string>

#include "platform/ui/controls.h"

namespace platform {

class TImage : public TWinControl {
 public:
  explicit TImage(TComponent* owner);
  ControlKind Kind() const override { return ControlKind::Image; }
  // The name of a bitmap in the program's resources; empty shows nothing.
  const std::string& Picture() const { return picture_; }
  void SetPicture(const std::string& name);
  bool Stretch() const { return true; }
  // A rectangle of the control (its own pixels) filled with one colour over the picture, such
  // as a key drawn pressed; a width of 0 shows none.
  struct Mark {
    int left = 0, top = 0, width = 0, height = 0;
    TColor color = 0;
    bool operator==(const Mark&) const = default;
  };
  const Mark& CurrentMark() const { return mark_; }
  void SetMark(const Mark& mark);
  bool HandCursor() const { return handCursor_; }
  void SetHandCursor(bool value) { handCursor_ = value; }

 protected:
  bool CapturesLeftButton() const override { return true; }

 private:
  std::string picture_;
  Mark mark_;
  bool handCursor_ = false;
};

}  // namespace platform
