#pragma once
// The platform services in use. A back end installs itself once at start-up (the Win32 one in
// the programs, the simulated one in native tests); logic reaches the services only here.

#include "platform/midi/global_memory.h"
#include "platform/midi/midi_out.h"
#include "platform/ui/window_system.h"

namespace platform {

struct Services {
  WindowSystem* windows = nullptr;
  MidiOutService* midiOut = nullptr;
  GlobalMemoryService* globalMemory = nullptr;
};

namespace detail {
extern Services installed;
}

// Makes `services` the platform of this process; returns the previous one.
Services InstallServices(const Services& services);

inline WindowSystem& Windows() { return *detail::installed.windows; }
inline MidiOutService& MidiOut() { return *detail::installed.midiOut; }
inline GlobalMemoryService& GlobalMemory() { return *detail::installed.globalMemory; }

}  // namespace platform
