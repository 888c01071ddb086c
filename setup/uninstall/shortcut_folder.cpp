/*
 * Cuts a shortcut's path down to its folder and gives that folder back only when neither the names
 * in the path nor the folders the shell reports mark it as one of the shell's own.
 */
#include "setup/uninstall/shortcut_folder.h"

#include "platform/system/shell_link.h"
#include "setup/uninstall/recorded_entries.h"
#include "setup/util/strutil.h"

namespace setup {

namespace {

using platform::shell::SpecialFolder;

// The backslashes on both sides make a name match one whole folder level: "\SENDTO\" is not found
// in "C:\SENDTO2\A.LNK".
constexpr std::string_view kStartUpName = "\\ｽﾀｰﾄｱｯﾌﾟ\\";
constexpr std::string_view kSendToName = "\\SENDTO\\";

bool IsShellFolder(std::string_view folder) {
  for (const SpecialFolder special : {SpecialFolder::kDesktop, SpecialFolder::kPrograms,
                                      SpecialFolder::kStartUp, SpecialFolder::kSendTo}) {
    const std::optional<std::string> path = platform::shell::SpecialFolderPath(special);
    // A folder the shell cannot tell, or tells as empty, is skipped and matches nothing.
    if (path && !path->empty() &&
        SameWithoutCase(RemoveBackslash(*path, "B"), RemoveBackslash(folder, "B"))) {
      return true;
    }
  }
  return false;
}

bool HasShellFolderName(std::string_view path) {
  return path.find(kStartUpName) != std::string_view::npos ||
         MapString(path, kLcmapUppercase).find(kSendToName) != std::string::npos;
}

}  // namespace

std::optional<std::string> ProgramGroupOf(std::string_view shortcutPath) {
  const std::size_t lastBackslash = shortcutPath.rfind('\\');
  if (lastBackslash == std::string_view::npos) return std::nullopt;
  const std::string folder(shortcutPath.substr(0, lastBackslash + 1));
  if (HasShellFolderName(shortcutPath) || IsShellFolder(folder)) return std::nullopt;
  return folder;
}

}  // namespace setup
