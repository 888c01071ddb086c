#pragma once
// Components on the simulated machine: which files the loader takes as libraries, whether they
// export DllRegisterServer and what it returns. Every call of an entry is recorded.

#include <cstdint>
#include <string>
#include <vector>

namespace platform::sim {

struct SimComponent {
  bool hasEntry = true;
  std::int32_t status = 0;  // what DllRegisterServer returns
};

// The file at `path` (it must exist on the simulated drives to be loaded) is a library. Paths
// are matched without regard to case.
void SetComponent(const std::string& path, SimComponent component);
// Forgets every component and every recorded call.
void ClearComponents();
// The paths whose DllRegisterServer was called, in order.
const std::vector<std::string>& RegisteredServers();

}  // namespace platform::sim
