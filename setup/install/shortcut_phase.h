#pragma once
// The shortcut phase of the install run: one link per planned shortcut, in the place the script
// names, recorded for the uninstall run.

#include <string>
#include <vector>

#include "setup/install/install_run.h"
#include "setup/install/run_host.h"
#include "setup/install/script/shortcut_entry.h"

namespace setup {

// Makes the link and gives its path; an empty text when the special folder is unknown. A save
// that failed is reported in `error`: such a link is not recorded, since a file of that name that
// the install did not write must never be deleted as ours.
std::string CreateShortCutFile(const ShortcutLink& link, platform::Error& error);

PhaseEnd MakePlanShortcuts(const std::vector<ShortcutEntry>& planShortcuts, InstallRun& run,
                           RunHost& host);

}  // namespace setup
