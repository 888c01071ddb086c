/*
 * Swaps the simulated services in on construction, the previous ones back on destruction.
 */
#include "platform/sim/platform.h"

namespace platform::sim {

SimPlatform::SimPlatform() { previous_ = InstallServices(Services{&windows, &midi, &memory}); }

SimPlatform::~SimPlatform() { InstallServices(previous_); }

}  // namespace platform::sim
