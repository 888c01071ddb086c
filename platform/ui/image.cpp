#include "platform/ui/image.h"

namespace platform {

TImage::TImage(TComponent* owner) : TWinControl(owner) {}

void TImage::SetPicture(const std::string& name) {
  picture_ = name;
  Changed(Aspect::Picture);
}

}  // namespace platform
