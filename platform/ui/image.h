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
  bool HandCursor() const { return handCursor_; }
  void SetHandCursor(bool value) { handCursor_ = value; }

 protected:
  bool CapturesLeftButton() const override { return true; }

 private:
  std::string picture_;
  bool handCursor_ = false;
};

}  // namespace platform
