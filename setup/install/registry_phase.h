#pragma once
// The registry phase of the install run: the named values of the script's [Registry] section.

#include <vector>

#include "setup/install/install_run.h"
#include "setup/install/run_host.h"
#include "setup/install/script/registry_entry.h"

namespace setup {

// A key that cannot be made or a value that cannot be written is a failure line ("<Registry> ",
// the key, the system's text) and the run goes on, so that what it made can still be undone.
PhaseEnd WritePlanRegistry(const std::vector<RegistryEntry>& planRegistry, InstallRun& run,
                           RunHost& host);

}  // namespace setup
