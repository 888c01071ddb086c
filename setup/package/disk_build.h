#pragma once
// Makes a set of setup disks from a script and a folder of files: the sources the script names
// (compressed where their names end in "_"), spread over disks of a given size in the order the
// run copies them, the "(Dch)" markers placed where the disks change (or the author's checked),
// SETUP.EXE, the script and the readme on disk 1, and a manifest with sizes and checksums. The
// result is checked by the script checker, on the disks as built, before it is published.
//
// The set is made in a folder beside the output and renamed into place only when it is complete
// and passed the check, so an output folder never holds a partial set. The same inputs give the
// same bytes. Paths are UTF-8; nothing is thrown.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "setup/package/disk_manifest.h"
#include "setup/package/script_findings.h"

namespace setup::package {

struct BuildInput {
  std::string scriptPath;    // the script as the author keeps it (Shift-JIS)
  std::string filesFolder;   // the sources, and the files that compressed sources are made from
  std::string outFolder;     // becomes DISK1, DISK2 ..., MANIFEST.TXT and SHA256SUMS
  std::string setupProgram;  // SETUP.EXE; empty: the one in filesFolder
  std::optional<std::uint64_t> diskSize;  // none: one disk, unless the script marks changes
  std::uint64_t unit = 512;               // allocation unit of the disks' file system
  bool warningsAreErrors = false;
  // Told of each step ("compressing VIEWER.EXE", "writing DISK2") before it is taken.
  std::function<void(const std::string& step)> onStep;
};

struct BuildReport {
  bool ok = false;
  std::vector<std::string> errors;  // why nothing was published
  std::vector<std::string> notes;   // what people may want to know (markers placed, files left)
  std::vector<Finding> findings;    // the check of the disks as built
  std::string checkedScript;        // the script as it went on disk 1 (for quoting findings)
  std::vector<ManifestFile> files;  // what the set holds, disk 1 first
};

BuildReport BuildDiskSet(const BuildInput& input);

// The script's name on disk 1: the name SETUP.EXE reads beside itself.
inline constexpr char kScriptName[] = "SETUP.INI";

}  // namespace setup::package
