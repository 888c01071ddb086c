#pragma once
// The association phase of the install run: a file type for each extension the user accepts,
// with the extension's earlier type remembered for the uninstall run.

#include <vector>

#include "setup/install/install_run.h"
#include "setup/install/run_host.h"
#include "setup/install/script/relate_entry.h"

namespace setup {

// The suffix of the file type an association makes ("vwr" gives "vwr_auto_file").
inline constexpr std::string_view kOwnTypeSuffix = "_auto_file";

PhaseEnd WritePlanRelates(const std::vector<RelateEntry>& planRelates, InstallRun& run,
                          RunHost& host);

}  // namespace setup
