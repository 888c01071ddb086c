/*
 * Reduces the outcome of a run to a single exit code, and gives codes their wording.
 */
#include "setup/install/exit_code.h"

namespace setup {

ExitCode ExitCodeOf(const RunResult& result) {
  // The order ranks the outcomes: a cancelled run that also had failures yields 1602, and failures
  // together with a needed restart yield 1603, not 3010.
  if (result.cancelled) return ExitCode::kCancelled;
  if (result.endedEarly || result.failureCount > 0) return ExitCode::kFailed;
  return result.restartNeeded ? ExitCode::kRestartNeeded : ExitCode::kSuccess;
}

std::string_view ExitCodeName(ExitCode code) {
  switch (code) {
    case ExitCode::kSuccess:
      return "success";
    case ExitCode::kRestartNeeded:
      return "success, restart needed";
    case ExitCode::kCancelled:
      return "cancelled by the user";
    case ExitCode::kFailed:
      return "failed";
    case ExitCode::kAnotherSetupRuns:
      return "another setup is running";
    case ExitCode::kScriptUnreadable:
      return "the script cannot be read";
    case ExitCode::kBadCommandLine:
      return "bad command line";
  }
  return "unknown";
}

}  // namespace setup
