#pragma once
// The setup program's exit codes, in the values that deployment tools already read from
// installers. Interactive runs end with them too.

#include <string_view>

namespace setup {

enum class ExitCode : int {
  kSuccess = 0,
  kRestartNeeded = 3010,  // success; the system must restart to complete it
  kCancelled = 1602,      // the user stopped the run or declined what it needed
  kFailed = 1603,         // the run ended early, or ended with failures
  kAnotherSetupRuns = 1618,
  kScriptUnreadable = 1619,  // the script (or the uninstall record) cannot be read
  kBadCommandLine = 1639,
};

// How a run ended, as far as its exit code is concerned.
struct RunResult {
  bool endedEarly = false;     // a fatal end, or a "no" of the policy that ended it
  bool cancelled = false;      // the user's abort or "no" ended it
  int failureCount = 0;        // failures listed at the end
  bool restartNeeded = false;  // the script asks for a restart (or a file waits for one)
};

ExitCode ExitCodeOf(const RunResult& result);

// "0 (success)", "1603 (failed)": for the log.
std::string_view ExitCodeName(ExitCode code);

}  // namespace setup
