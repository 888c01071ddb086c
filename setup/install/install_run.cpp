/*
 * Gathers what a run reports and leaves behind: failures go to the text shown to the user and to
 * the log, and uninstall entries that find no room become failures too.
 */
#include "setup/install/install_run.h"

#include "setup/install/run_host.h"
#include "setup/util/fileutil.h"

namespace setup {

void InstallRun::AddFailure(std::string_view marker, std::string_view path, platform::Error error) {
  failureText.append(marker).append(path).append("\r\n");
  const std::string reason = SystemErrorText(error);
  failureText.append(reason).append("\r\n");
  ++failureCount;
  Log("failure: " + std::string(marker) + std::string(path) + ": " + reason);
}

void InstallRun::Record(SlotList& list, std::string_view marker, std::string_view text) {
  // InsertUnique also returns false for an entry already in the list, so Holds separates that
  // harmless case from a full list.
  if (!list.InsertUnique(text) && !list.Holds(text)) AddUnrecorded(marker, text);
}

void InstallRun::AddUnrecorded(std::string_view marker, std::string_view text) {
  failureText.append(marker).append(text).append("\r\n");
  failureText.append(kNotRecorded).append("\r\n");
  ++failureCount;
  Log("failure: " + std::string(marker) + std::string(text) + ": not recorded, the list is full");
}

PhaseEnd EndRun(RunHost& host, const Question& notice, bool declined) {
  (void)Ask(host, notice);
  // A "no" given by the policy therefore ends as kAbortEnding, not kDeclined.
  return declined && !host.AnswersByPolicy() ? PhaseEnd::kDeclined : PhaseEnd::kAbortEnding;
}

}  // namespace setup
