#pragma once
// The end of the install run: the failures on request, the completion message, then the program
// the script names is started, or the system's restart is offered.

#include "setup/install/install_run.h"
#include "setup/install/run_host.h"
#include "setup/install/script/execute_file.h"

namespace setup {

void CompleteInstall(const std::string& executeFile, InstallRun& run, RunHost& host);

// The failure text as the lines the details show (each line without its CR LF).
std::vector<std::string> FailureLines(const std::string& failureText);

}  // namespace setup
