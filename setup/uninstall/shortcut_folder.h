#pragma once
// Which folder the uninstall run may remove after deleting a shortcut: the program group the
// install made for it in the start menu, never one of the shell's own folders, which stay even
// when the last shortcut in them has gone.

#include <optional>
#include <string>
#include <string_view>

namespace setup {

// The folder that holds the shortcut, up to and including its last backslash; nothing when that
// is the desktop, the start menu's Programs, StartUp or SendTo folder as the shell names them
// now (compared without regard to case), when the path runs through a start-up folder named
// "ｽﾀｰﾄｱｯﾌﾟ" or a "SENDTO" folder (the names such folders had where the shell did not tell), or
// when the path has no folder.
std::optional<std::string> ProgramGroupOf(std::string_view shortcutPath);

}  // namespace setup
