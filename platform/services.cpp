/*
 * Swaps the platform's service pointers together as one set.
 */
#include "platform/services.h"

namespace platform {

Services InstalledServices() {
  return Services{detail::installedWindows, detail::installedMidiOut,
                  detail::installedGlobalMemory};
}

Services InstallServices(const Services& services) {
  // Taken before the pointers change, so the caller can pass it back later to restore them.
  const Services previous = InstalledServices();
  detail::installedWindows = services.windows;
  detail::installedMidiOut = services.midiOut;
  detail::installedGlobalMemory = services.globalMemory;
  return previous;
}

}  // namespace platform
