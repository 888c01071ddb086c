// The process's set-up on the simulated machine: only observed.

#include "platform/system/process_setup.h"

#include "platform/sim/machine.h"

namespace platform::sim {

namespace {

bool restricted = false;
int apartments = 0;

}  // namespace

bool LibrarySearchRestricted() { return restricted; }
int OpenComApartments() { return apartments; }

}  // namespace platform::sim

namespace platform::system {

bool RestrictLibrarySearchToSystemFolder() {
  sim::restricted = true;
  return true;
}

ComApartment::ComApartment() : initialized_(true) { ++sim::apartments; }
ComApartment::~ComApartment() { --sim::apartments; }

}  // namespace platform::system
