#pragma once
// A component of a form found by its name, as the platform's own lookup does: tests reach the
// keyboard window's controls this way, since the window keeps them to itself.

#include <string>

#include "platform/core/component.h"

namespace testing_support {

template <typename T>
T* Named(const platform::TComponent& owner, const std::string& name) {
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    if (owner.Components(i)->Name() == name) return dynamic_cast<T*>(owner.Components(i));
  }
  return nullptr;
}

}  // namespace testing_support
