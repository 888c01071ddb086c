#pragma once
// What an installation leaves so that it can be removed: the uninstall record in the target
// folder, the program's line in the installed-programs file, the uninstaller copy of the program's
// width in the Windows folder (UninstallerFileName) and the system's uninstall entry.

#include <string>
#include <vector>

#include "setup/install/install_run.h"
#include "setup/install/run_host.h"
#include "setup/install/script/uninstall_record.h"

namespace setup {

struct RecordRequest {
  std::string targetFolder;  // TargetFolder: the folder box's text, as typed
  std::string programId;
  std::string unsetupTitle;
  std::string entryName;                // [Title] UnSetupKey, the uninstall title by default
  std::vector<std::string> deleteKeys;  // the script's [DeleteRegistry] keys
  std::string version;                  // [ProgramID] Version: the entry's DisplayVersion
  std::string publisher;                // [ProgramID] Publisher: the entry's Publisher
};

// The switch that makes the uninstaller run silently; the entry's QuietUninstallString ends in it.
inline constexpr std::string_view kSilentSwitch = "/S";

// The running program's file, put aside in the temporary folder before the first file is copied:
// by the time the record is written another disk may be in the drive. Failures are the record
// phase's to report.
void StageUninstaller(InstallRun& run);
// For a run that ends before its uninstall information.
void DiscardStagedUninstaller(const InstallRun& run);

PhaseEnd WriteUninstallInformation(const RecordRequest& request, InstallRun& run, RunHost& host);

}  // namespace setup
