/*
 * Defines the pointer that Windows() dereferences, null until a back end is installed.
 */
#include "platform/ui/window_system.h"

namespace platform::detail {

WindowSystem* installedWindows = nullptr;

}  // namespace platform::detail
