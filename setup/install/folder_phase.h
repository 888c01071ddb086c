#pragma once
// The folders of the script's [MakeFolder] section, created one level each, in the script's
// order.

#include <string>
#include <vector>

#include "setup/install/install_run.h"
#include "setup/install/run_host.h"

namespace setup {

// A folder that exists already counts as made. A folder that cannot be made is a failure of the
// run ("<Folder> "); one that is made or found is recorded for the uninstall.
PhaseEnd MakePlanFolders(const std::vector<std::string>& planFolders, InstallRun& run,
                         RunHost& host);

}  // namespace setup
