#pragma once
// The uninstall run: one installation removed by its uninstall record. It runs below the dialog,
// which has locked its buttons and shown the run's first status; it speaks to the dialog only
// through RunHost. In this order: the program's section of KAEDE07.INI, the recorded files,
// shortcuts, folders and registry keys, the associations given back, the system's uninstall
// entry, the setup folder; then the failures offered to the user and the completion box. The
// uninstaller copy UNKAEDE.EXE and KAEDE07.INI itself stay for other installations.
//
// The run always comes to its completion box, whatever the record holds or the machine refuses:
// the dialog is to be closed afterwards.

#include <string>
#include <string_view>

#include "setup/install/exit_code.h"
#include "setup/install/run_host.h"

namespace setup {

struct UninstallRequest {
  std::string recordFile;  // the working copy of the record (ScriptFile)
  // As start-up found them, each with its trailing backslash.
  std::string tempFolder;
  std::string windowsFolder;
  std::string systemFolder;
};

struct UninstallOutcome {
  std::string programId;  // [ProgramID] ID of the record, or its [SetupFolder] ProgramID
  int failureCount = 0;
  std::string failureText;  // two lines per failure, each ending in CR LF

  RunResult Result() const;
};

// The button's caption when the failure report has been read (the run's own start caption).
inline constexpr std::string_view kStartUninstallCaption = "アンセットアップ開始(&S)";

UninstallOutcome RunUninstall(const UninstallRequest& request, RunHost& host);

}  // namespace setup
