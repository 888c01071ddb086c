#pragma once
// Start-up: the machine's folders, the run mode, the working copy of the script and what the
// dialog shows before the user's first click. Computed here without a window; the dialog applies
// the outcome to its controls.

#include <string>
#include <vector>

#include "setup/install/script/shortcut_boxes.h"
#include "setup/shell/shared_values.h"

namespace setup {

// The four states in which the dialog can wait after start-up, and the one in which nothing is
// left to wait for.
enum class StartState {
  kFatal,      // the program cannot work: only the end button can be used
  kReadme,     // setup, with the readme shown first
  kReady,      // setup, ready to start
  kUninstall,  // uninstall, ready to start
  // uninstall with a record that is not there: the program has been uninstalled already; the
  // user is told so (RunForGoneRecord) and the program ends
  kRecordGone,
};

struct StartOutcome {
  StartState state = StartState::kFatal;
  // fatal because the script (or a record that is there) cannot be read
  bool scriptUnreadable = false;
  std::string message;          // lblMessage; "\r" breaks a line
  std::string title;            // of the dialog and the backdrop; empty in the fatal state
  std::string folderText;       // txtFolder
  bool optionsEnabled = false;  // txtFolder, btnRefer and chkOverWrite (setup mode)
  ShortcutBoxes enabledBoxes;   // the shortcut boxes the user may change
  std::vector<std::string> readmeLines;
  std::string readmeTitle;
};

inline constexpr std::string_view kInstalledProgramsFile = "KAEDE07.INI";

// Runs start-up on the machine: fills `values` and makes the working copy of the script. The
// record path and the target folder come from `values.commandLine`.
StartOutcome StartUp(SharedValues& values);

// The values start-up computed, as lines for the log.
std::vector<std::string> StartLogLines(const SharedValues& values, const StartOutcome& outcome);

// The text of `windowsFolder` before its last backslash, + "\Program Files".
std::string ProgramFilesFolderOf(const std::string& windowsFolder);
// The installed-programs file in the Windows folder.
std::string InstalledProgramsFile(const std::string& windowsFolder);

}  // namespace setup
