/*
 * Stores the image's picture and mark and reports changes to the peer, skipping an equal mark.
 */
#include "platform/ui/image.h"

namespace platform {

TImage::TImage(TComponent* owner) : TWinControl(owner) {}

void TImage::SetPicture(const std::string& name) {
  picture_ = name;
  Changed(Aspect::Picture);
}

void TImage::SetMark(const Mark& mark) {
  if (mark == mark_) return;
  mark_ = mark;
  Changed(Aspect::Mark);
}

}  // namespace platform
