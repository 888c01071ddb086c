#pragma once
// The files of the script's [CopyFile] section: disk changes, expansion of compressed sources,
// the overwrite rule, component registration, progress and the uninstall list.

#include <string>
#include <vector>

#include "platform/core/error.h"
#include "setup/install/install_run.h"
#include "setup/install/run_host.h"
#include "setup/install/script/file_entry.h"

namespace setup {

inline constexpr std::string_view kExpansionFileName = "EXPAND.BST";

// The expansion of one compressed source.
struct Expansion {
  std::string file;         // the expansion file in the temporary folder
  std::string destination;  // the installed path, with the recorded name for "AUTO.EXT"
  platform::Error result;   // why the expansion file could not be made; it then does not exist
};

// Expands `source` into the expansion file (any file that is not compressed is copied as it is).
// A destination named exactly "AUTO.EXT" takes the name the compressed file records, upper-cased.
Expansion CopyExpandFile(const std::string& source, const std::string& destination,
                         const std::string& tempFolder);

// Measures the plan's sources while every size so far was usable: a missing source, or one of
// 2 GiB or more, makes the sizes unknown for the rest of the run; an empty file counts as 1.
void MeasureSources(const std::vector<FileEntry>& planFiles, InstallRun& run);

// Copies every file of the plan. kAbortEnding when a disk change was refused: the box that says
// so has been shown.
PhaseEnd CopyPlanFiles(const std::vector<FileEntry>& planFiles, InstallRun& run, RunHost& host);

}  // namespace setup
