#pragma once
// The values that start-up computes and every later step of the setup program reads. They live
// until the program ends.

#include <string>

#include "setup/install/exit_code.h"
#include "setup/install/run_log.h"
#include "setup/install/script/start_values.h"
#include "setup/shell/command_line.h"

namespace setup {

enum class RunMode { kSetup, kUnsetup };

struct SharedValues {
  std::string sourceFolder;        // the running program's folder, with a trailing backslash
  std::string tempFolder;          // the temporary folder; sourceFolder when there is none
  std::string windowsFolder;       // empty when the platform reports none
  std::string systemFolder;        // empty when the platform reports none
  std::string programFilesFolder;  // the Windows folder's parent + "\Program Files"
  RunMode runMode = RunMode::kSetup;
  std::string firstArgument;
  // The working copy of the script (or of the uninstall record), deleted when the dialog closes
  // unless it is the original itself.
  std::string scriptFile;
  bool scriptIsOriginal = false;
  int setupSpeed = kDefaultSetupSpeed;
  std::string setupTitle = "Kaede Installer";
  std::string unsetupTitle = "Kaede Installer";
  std::string programId;
  bool abortRequested = false;

  CommandLine commandLine;  // as parsed at the program's start
  RunLog log;               // writes nothing unless /LOG asked for it
  bool logFailureTold = false;
  // What the program ends with: a person who closes the dialog before a run has cancelled.
  ExitCode exitCode = ExitCode::kCancelled;
};

}  // namespace setup
