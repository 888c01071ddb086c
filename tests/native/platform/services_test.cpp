// The installed services: one set installed at once, reached through each area's accessor.

#include "platform/services.h"

#include <gtest/gtest.h>

#include "platform/midi/global_memory.h"
#include "platform/midi/midi_out.h"
#include "platform/sim/platform.h"
#include "platform/ui/window_system.h"

namespace {

// Each service is held by its own area, so an install that forgot one would leave the accessor
// on the service before (or on nothing) without anything else noticing.
void ExpectReached(platform::WindowSystem* windows, platform::MidiOutService* midi,
                   platform::GlobalMemoryService* memory) {
  EXPECT_EQ(&platform::Windows(), windows);
  EXPECT_EQ(&platform::MidiOut(), midi);
  EXPECT_EQ(&platform::GlobalMemory(), memory);
  const platform::Services installed = platform::InstalledServices();
  EXPECT_EQ(installed.windows, windows);
  EXPECT_EQ(installed.midiOut, midi);
  EXPECT_EQ(installed.globalMemory, memory);
}

TEST(ServicesTest, AnInstallReachesEveryAccessorAndGivesTheWholeSetBefore) {
  platform::sim::SimPlatform outer;
  {
    platform::sim::SimPlatform inner;
    ExpectReached(&inner.windows, &inner.midi, &inner.memory);

    // A stand-in for one service, the others kept: what a test of the real device does.
    const platform::Services before =
        platform::InstallServices({&inner.windows, &outer.midi, &inner.memory});
    ExpectReached(&inner.windows, &outer.midi, &inner.memory);
    EXPECT_EQ(before.windows, &inner.windows);
    EXPECT_EQ(before.midiOut, &inner.midi);
    EXPECT_EQ(before.globalMemory, &inner.memory);

    const platform::Services standIn = platform::InstallServices(before);
    EXPECT_EQ(standIn.midiOut, &outer.midi);
    ExpectReached(&inner.windows, &inner.midi, &inner.memory);
  }
  // The inner platform gave back the one it was installed over, every service of it.
  ExpectReached(&outer.windows, &outer.midi, &outer.memory);
}

}  // namespace
