/*
 * Makes the planned shortcuts one after another and notes each saved link for the uninstall.
 * MakePlanShortcuts resolves an entry's macros, CreateShortCutFile works out the path and saves
 * the link, and the path and error it gives back decide whether the run logs a failure, records
 * the link or passes over it. A failed link does not stop the others; only an abort ends the phase
 * early.
 */
#include "setup/install/shortcut_phase.h"

#include "platform/system/shell_link.h"
#include "setup/util/fileutil.h"
#include "setup/util/strutil.h"

namespace setup {

namespace {

namespace shell = platform::shell;

shell::SpecialFolder SpecialFolderOf(ShortcutPlace place) {
  switch (place) {
    case ShortcutPlace::kDesktop:
      return shell::SpecialFolder::kDesktop;
    case ShortcutPlace::kStartUp:
      return shell::SpecialFolder::kStartUp;
    case ShortcutPlace::kSendTo:
      return shell::SpecialFolder::kSendTo;
    case ShortcutPlace::kPrograms:
      break;
  }
  return shell::SpecialFolder::kPrograms;
}

// The path up to and including its last "\" or ":".
std::string FolderPartOf(const std::string& path) {
  // The separator stays on: "C:\App\run.exe" gives "C:\App\", "A:run.exe" gives "A:", and a bare
  // name gives an empty text.
  const std::size_t end = path.find_last_of("\\:");
  return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

// The working folder the script names when it exists, else the target's own folder.
std::string WorkingFolderOf(const ShortcutLink& link) {
  std::string folder = link.workingFolder;
  if (folder.empty() || !FolderExists(folder)) folder = FolderPartOf(link.target);
  return AddBackslash(folder, "B");
}

}  // namespace

std::string CreateShortCutFile(const ShortcutLink& link, platform::Error& error) {
  // Cleared first, so an unknown special folder returns an empty path with no error, and the
  // caller neither counts a failure nor records a link.
  error = platform::error::kSuccess;
  const std::optional<std::string> folder = shell::SpecialFolderPath(SpecialFolderOf(link.place));
  if (!folder) return {};
  // A link name may hold levels of its own: "Tools\Viewer" becomes "\Tools\Viewer.lnk" below the
  // special folder, which is why the link's folder is worked out again from the full path.
  const std::string path =
      RemoveBackslash(*folder, "B") + AddBackslash(link.linkName, "T") + ".lnk";
  const std::string linkFolder = FolderPartOf(path);
  // The result is dropped; the caller learns only what SaveLink reports.
  if (!FolderExists(linkFolder)) (void)ForceFolders(linkFolder);
  error = shell::SaveLink(path, link.target, WorkingFolderOf(link));
  return path;
}

PhaseEnd MakePlanShortcuts(const std::vector<ShortcutEntry>& planShortcuts, InstallRun& run,
                           RunHost& host) {
  for (const ShortcutEntry& entry : planShortcuts) {
    const ShortcutLink link = ResolveShortcut(entry, run.folders);
    host.ShowStatus("ショートカットを作成しています．．．\rCreateTarget -> " + link.target +
                    "\rCreating -> " + RemoveBackslash(link.linkName, "T"));
    // Asked before the link is made, so an abort leaves this one unmade and the earlier ones
    // already recorded.
    if (host.ProcessMessagesAndCheckAbort()) return PhaseEnd::kAbortRequested;
    platform::Error error;
    const std::string path = CreateShortCutFile(link, error);
    host.Pause(run.setupSpeed);
    if (error.Failed()) {
      run.AddFailure("<ShortCut> ", path, error);
    } else if (!path.empty()) {
      run.Log("shortcut: " + path + " -> " + link.target);
      run.Record(run.deleteShortcuts, "<ShortCut> ", path);
      // Kept only for links that were saved, in step with the record above.
      run.shortcutTargets.push_back(link.target);
    }
  }
  return PhaseEnd::kDone;
}

}  // namespace setup
