#pragma once
// A [ShortCut] entry of the setup script and the link it describes.

#include <string>
#include <string_view>

#include "setup/install/script/run_macros.h"

namespace setup {

// The name a shortcut has when the script gives it none.
inline constexpr std::string_view kDefaultShortcutName = "Default";

struct ShortcutEntry {
  std::string target;  // [ShortCut] Make n, macros not yet replaced
  std::string name;    // [ShortCut] Name n, or "Default"
};

enum class ShortcutPlace { kDesktop, kPrograms, kStartUp, kSendTo };

struct ShortcutLink {
  std::string target;  // macros replaced
  ShortcutPlace place = ShortcutPlace::kPrograms;
  std::string linkName;       // below the place, may contain "\"; ".lnk" is not yet appended
  std::string workingFolder;  // macros replaced; empty when the script gives none
};

// What the run makes of an entry once the target folder is known. The name is cut at its first
// comma (the working folder behind it), then its place tag is read: the first five characters
// (bytes of the script's Shift-JIS, never half a character) when the first is "(" or the fifth
// is ")", "(Sta)" when the name has no tag of that shape.
// The name "Default" gives a link named after the target's file name in the Programs folder.
ShortcutLink ResolveShortcut(const ShortcutEntry& entry, const MacroFolders& folders);

}  // namespace setup
