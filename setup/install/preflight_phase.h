#pragma once
// The checks between the plan and the first change to the machine: free space on the target
// drive, the target folder (which fixes "(App)"), and the uninstall record of an earlier
// installation into the same folder, whose lists the new record takes over.

#include <string_view>

#include "setup/install/install_run.h"
#include "setup/install/run_host.h"

namespace setup {

// Only while the sizes are known: more free bytes than the sources hold, or the user's consent.
// `folderBoxText`: the target folder as the dialog's box holds it; its drive is asked.
PhaseEnd CheckDiskSpace(std::string_view folderBoxText, InstallRun& run, RunHost& host);

// Fixes the target folder: it exists, or the user lets it be made. A folder that is not a full
// path, or that the settings files could not record unaltered, is refused before anything
// changes.
PhaseEnd CheckTargetFolder(std::string_view folderBoxText, InstallRun& run, RunHost& host);

// The lists of the target folder's UNSETUP.INI, when there is one, each entry once.
void MergePreviousRecord(InstallRun& run);

}  // namespace setup
