#pragma once
// The setup script checker: every rule of the script format applied to a script and the disks
// it is shipped on, by the code the setup program itself reads the script with (the settings-file
// reader, the numbered keys, the install plan with its entries and the entries it drops, tags,
// markers and macros), so that what it reports is what SETUP will do. It finds what SETUP
// silently tolerates: a source missing from the disks, keys it never reads, values it cuts, tags
// it does not take for tags, entries it drops, folders made in the wrong order, components that
// cannot register, shortcuts to files that are not installed.
//
// Paths are UTF-8, as the platform's file services take them (on the simulated platform a path
// starting with "/" is the host's own). Nothing is thrown; an unreadable file is a finding.

#include <string>
#include <string_view>
#include <vector>

#include "setup/package/script_findings.h"

namespace setup::package {

struct CheckInput {
  std::string scriptPath;
  // The folder of each source disk, disk 1 first. None: the script's own folder is disk 1.
  std::vector<std::string> sourceFolders;
  // The publisher's folder of files, taken as "KaedeDisk build --files" takes it (instead of
  // source disks): a compressed source is found as the file the build compresses it from, and
  // the files of every disk lie in the one folder. Empty: the disks above.
  std::string filesFolder;
};

std::vector<Finding> CheckScript(const CheckInput& input);

// The same for a script already read (its bytes as they lie on the disk); `input.scriptPath`
// only tells where disk 1 is when no source folder is given. Findings sorted by line.
std::vector<Finding> CheckScriptBytes(std::string_view bytes, const CheckInput& input);

// The script's lines for FormatForPeople: their text in UTF-8 and the section they lie in.
std::vector<QuotedLine> QuoteLines(std::string_view bytes);

}  // namespace setup::package
