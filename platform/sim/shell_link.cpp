// Links and special folders on the simulated machine. A link is a text file of two lines, the
// target and the working folder, written through the simulated drives.

#include "platform/system/shell_link.h"

#include <map>

#include "platform/files/whole_file.h"
#include "platform/sim/shell.h"

namespace platform::sim {

namespace {

// Heads every file SaveLink writes; ReadLink takes a file without it for no link.
constexpr char kLinkMark[] = "SIMLINK\r\n";

struct Shell {
  std::map<shell::SpecialFolder, std::optional<std::string>> folders;
  Error refusal;
};

Shell Defaults() {
  Shell shell;
  shell.folders[shell::SpecialFolder::kDesktop] = "C:\\WINDOWS\\Desktop";
  shell.folders[shell::SpecialFolder::kPrograms] = "C:\\WINDOWS\\Start Menu\\Programs";
  shell.folders[shell::SpecialFolder::kStartUp] = "C:\\WINDOWS\\Start Menu\\Programs\\StartUp";
  shell.folders[shell::SpecialFolder::kSendTo] = "C:\\WINDOWS\\SendTo";
  return shell;
}

Shell& State() {
  static Shell shell = Defaults();
  return shell;
}

}  // namespace

// Replacing the whole state also drops the refusal set by RefuseLinks.
void ResetShellLinks() { State() = Defaults(); }

void SetSpecialFolder(shell::SpecialFolder folder, std::optional<std::string> path) {
  State().folders[folder] = std::move(path);
}

void RefuseLinks(Error error) { State().refusal = error; }

std::optional<SimLink> ReadLink(const std::string& path) {
  std::string bytes;
  if (fs::ReadAll(path, bytes).Failed() || bytes.rfind(kLinkMark, 0) != 0) return std::nullopt;
  // sizeof counts the closing null, so 10 - 1 = 9 characters go.
  bytes.erase(0, sizeof(kLinkMark) - 1);
  const std::size_t end = bytes.find("\r\n");
  if (end == std::string::npos) return std::nullopt;
  SimLink link{bytes.substr(0, end), bytes.substr(end + 2)};
  // The rest still ends in the line break SaveLink added: from "T\r\nF\r\n", end is 1, the rest is
  // "F\r\n" and the folder becomes "F". An empty folder leaves just the break and comes out empty.
  if (link.workingFolder.size() >= 2) link.workingFolder.resize(link.workingFolder.size() - 2);
  return link;
}

}  // namespace platform::sim

namespace platform::shell {

std::optional<std::string> SpecialFolderPath(SpecialFolder folder) {
  // A folder with no entry gets an empty one from operator[], so the answer is nullopt, as for one
  // set to nothing.
  return sim::State().folders[folder];
}

Error SaveLink(const std::string& linkPath, const std::string& target,
               const std::string& workingFolder) {
  // A refused save writes nothing, so a link already at that path stays.
  if (sim::State().refusal.Failed()) return sim::State().refusal;
  return fs::WriteAll(linkPath,
                      std::string(sim::kLinkMark) + target + "\r\n" + workingFolder + "\r\n");
}

}  // namespace platform::shell
