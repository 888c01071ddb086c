#pragma once
// What the dialog and the silent run alike hand to the engines, and what they do when the
// program's work is over.

#include <string>

#include "setup/install/setup_run.h"
#include "setup/shell/shared_values.h"
#include "setup/uninstall/uninstall_run.h"

namespace setup {

SetupRequest MakeSetupRequest(const SharedValues& values, std::string folderBoxText, bool overwrite,
                              const ShortcutBoxes& ticked);
UninstallRequest MakeUninstallRequest(const SharedValues& values);

// The working copy goes (never the script or record it was made from) and the shell hears of the
// changes to files and associations.
void FinishProgram(const SharedValues& values);

// Starts the log that /LOG asks for and writes the command line to it. A log that cannot be made
// in the place asked for is moved to the default place, with a line that says why; the text of
// the failure comes back for a person to read (empty when there was none).
std::string StartProgramLog(SharedValues& values);
// The exit code, the last line of the log. A log that could not be written to the end is told
// once: a line in the default log (when the log was elsewhere), and the text for a person to read
// comes back (empty when the log was whole or the failure was told already).
std::string LogExitCode(SharedValues& values);

}  // namespace setup
