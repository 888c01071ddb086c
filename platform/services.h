#pragma once
// The platform services in use, installed as one set. A back end installs itself once at
// start-up (the Win32 one in the programs, the simulated one in native tests); logic reaches each
// service through the accessor of its area (platform::Windows() in ui/window_system.h,
// platform::MidiOut() in midi/midi_out.h, platform::GlobalMemory() in midi/global_memory.h) and
// needs this header only where it installs a back end or a stand-in for one of its services.

#include "platform/midi/global_memory.h"
#include "platform/midi/midi_out.h"
#include "platform/ui/window_system.h"

namespace platform {

struct Services {
  WindowSystem* windows = nullptr;
  MidiOutService* midiOut = nullptr;
  GlobalMemoryService* globalMemory = nullptr;
};

// Makes `services` the platform of this process; returns the previous one.
Services InstallServices(const Services& services);

// The set installed now, for whoever puts a stand-in in place of one service and gives the
// others back as they were.
Services InstalledServices();

}  // namespace platform
