#pragma once
// The install run from its start to its last file: the run's values afresh, the plan read from
// the script, the pre-flight checks, the folders and the files. The later phases (shortcuts,
// registry values, associations, the uninstall record and the completion) follow on the state it
// leaves.

#include <string>

#include "setup/install/exit_code.h"
#include "setup/install/install_run.h"
#include "setup/install/run_host.h"
#include "setup/install/script/install_plan.h"
#include "setup/install/script/script_reader.h"
#include "setup/install/script/shortcut_boxes.h"

namespace setup {

// What the run takes from start-up and from the dialog when it begins.
struct SetupRequest {
  ScriptReader script;       // the working copy of the script
  std::string sourceFolder;  // with its trailing backslash
  MacroFolders folders;      // all but the target, which the folder check fixes
  int setupSpeed = 1;
  std::string folderBoxText;  // txtFolder
  bool overwrite = false;     // chkOverWrite
  ShortcutBoxes ticked;       // the four shortcut boxes
  std::string programId;      // ProgramID
  std::string unsetupTitle;   // UnSetupTitle
};

struct SetupProgress {
  PhaseEnd end = PhaseEnd::kDone;  // kDone: the files are in place, the later phases may follow
  InstallPlan plan;
  InstallRun run;

  // How the run ended, for its exit code.
  RunResult Result() const;
};

SetupProgress RunSetupToTheLastFile(const SetupRequest& request, RunHost& host);

// The whole install run: up to the last file, then the shortcuts, the registry values, the
// associations, the uninstall information and the completion. What was made stays when the run
// ends early; the uninstall information is written only by a run that got past its last file.
SetupProgress RunSetup(const SetupRequest& request, RunHost& host);

}  // namespace setup
