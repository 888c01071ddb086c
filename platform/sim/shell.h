#pragma once
// The shell on the simulated machine: where the special folders lie, links as small text files
// the tests can read, what was opened, and the answer to the restart prompt.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/error.h"
#include "platform/system/shell_link.h"

namespace platform::sim {

// Back to the defaults below drive C: ("C:\WINDOWS\Desktop", "…\Start Menu\Programs",
// "…\Start Menu\Programs\StartUp", "C:\WINDOWS\SendTo"), no refusals, nothing opened.
void ResetShell();
// Only the folders and the refusal of links (ResetShell does this too).
void ResetShellLinks();
void SetSpecialFolder(shell::SpecialFolder folder, std::optional<std::string> path);
// SaveLink fails with `error` from now on (kSuccess: it works again).
void RefuseLinks(Error error);

struct SimLink {
  std::string target;
  std::string workingFolder;
};
// The link saved at `path`; nothing when the file is no link of ours.
std::optional<SimLink> ReadLink(const std::string& path);

struct Opened {
  std::string file;
  std::string parameters;
};
const std::vector<Opened>& OpenedFiles();
void SetOpenSucceeds(bool succeeds);
void SetRestartAnswer(bool agree);
int RestartPrompts();

}  // namespace platform::sim
