// Opening files and the restart prompt on the simulated machine: recorded and answered as the
// tests say.

#include "platform/system/shell_open.h"

#include "platform/sim/shell.h"

namespace platform::sim {

namespace {

struct Opening {
  std::vector<Opened> opened;
  bool succeeds = true;
  bool agreeToRestart = false;
  int prompts = 0;
};

Opening& State() {
  static Opening opening;
  return opening;
}

}  // namespace

void ResetShell() {
  ResetShellLinks();
  State() = Opening{};
}

const std::vector<Opened>& OpenedFiles() { return State().opened; }
void SetOpenSucceeds(bool succeeds) { State().succeeds = succeeds; }
void SetRestartAnswer(bool agree) { State().agreeToRestart = agree; }
int RestartPrompts() { return State().prompts; }

}  // namespace platform::sim

namespace platform::shell {

bool Open(const std::string& file, const std::string& parameters) {
  sim::State().opened.push_back({file, parameters});
  return sim::State().succeeds;
}

bool AskToRestart(WindowHandle /*owner*/) {
  ++sim::State().prompts;
  return sim::State().agreeToRestart;
}

}  // namespace platform::shell
