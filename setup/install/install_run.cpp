#include "setup/install/install_run.h"

#include "platform/ui/window_system.h"
#include "setup/install/run_host.h"
#include "setup/util/fileutil.h"

namespace setup {

void InstallRun::AddFailure(std::string_view marker, std::string_view path, platform::Error error) {
  failureText.append(marker).append(path).append("\r\n");
  failureText.append(SystemErrorText(error)).append("\r\n");
  ++failureCount;
}

void InstallRun::Record(SlotList& list, std::string_view marker, std::string_view text) {
  if (!list.InsertUnique(text) && !list.Holds(text)) AddUnrecorded(marker, text);
}

void InstallRun::AddUnrecorded(std::string_view marker, std::string_view text) {
  failureText.append(marker).append(text).append("\r\n");
  failureText.append(kNotRecorded).append("\r\n");
  ++failureCount;
}

PhaseEnd EndRunWithBox(RunHost& host, std::string_view text, std::string_view caption) {
  host.Ask(text, caption, platform::mb::kOk | platform::mb::kIconError);
  return PhaseEnd::kAbortEnding;
}

}  // namespace setup
