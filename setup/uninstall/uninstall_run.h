#pragma once
// The uninstall run: one installation removed by its uninstall record. It runs below the dialog,
// which has locked its buttons and shown the run's first status; it speaks to the dialog only
// through RunHost. In this order: the recorded files, shortcuts, folders and registry keys, the
// associations given back, the setup folder and the levels above it that the install made; then
// the system's uninstall entry and the program's section of KAEDE07.INI, the failures offered to
// the user and the closing notice. The uninstaller copy and KAEDE07.INI itself stay for other
// installations. A record written by a setup program of the other width is refused before
// anything changes (kRecordOfOtherWidth): its keys and system files are in that width's view.
//
// The run ends in one of three ways. Everything is gone: the completion box. Files in use wait
// for the next restart, which the system then deletes with the folders they leave empty: a
// notice that the restart completes the uninstall, and a result that asks for it. A file in use
// stays because the system would not take it for the restart: the entry and the section stay,
// the record is written back where the run was started from with what is left, and a notice says
// that the same uninstall is to be run again. The run always comes to its notice, whatever the
// record holds or the machine refuses: the dialog is to be closed afterwards.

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
  // The record as the command line named it: where what stays is written back. Empty: the
  // record in the setup folder.
  std::string recordPath;
};

struct UninstallOutcome {
  std::string programId;  // [ProgramID] ID of the record, or its [SetupFolder] ProgramID
  int failureCount = 0;
  std::string failureText;     // two lines per failure, each ending in CR LF
  bool restartNeeded = false;  // files wait for the next restart to be deleted
  bool unfinished = false;     // what stays is kept in the record for a later run
  bool refused = false;        // the record is another width's: nothing was changed

  RunResult Result() const;
};

// The button's caption when the failure report has been read (the run's own start caption).
inline constexpr std::string_view kStartUninstallCaption = "アンセットアップ開始(&S)";

UninstallOutcome RunUninstall(const UninstallRequest& request, RunHost& host);

// An uninstall started with a record that is not there (the program has been uninstalled
// already, or its folder deleted by hand): nothing is left to do, and the user hears so. An entry
// of the system's uninstall list that still names the record could only fail when chosen; each
// is offered for removal and goes on Yes. Nothing else is touched. The result is a success.
UninstallOutcome RunForGoneRecord(const std::string& recordPath, RunHost& host);

}  // namespace setup
