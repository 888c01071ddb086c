/*
 * Replaces the path macros in script text with folders, one macro after another over the whole
 * text. Run values go through the full table, while the initial target folder uses a shorter list
 * of its own.
 */
#include "setup/install/script/run_macros.h"

#include "setup/util/path_macro.h"
#include "setup/util/strutil.h"

namespace setup {

namespace {

// The first two characters of a folder and a backslash: "C:\WINDOWS" gives "C:\".
std::string DriveOf(std::string_view folder) {
  // The backslash is part of the drive: "D:\Apps" gives "D:\".
  std::string drive = LeftPart(folder, 2);
  drive += '\\';
  return drive;
}

}  // namespace

std::vector<std::pair<std::string_view, std::string>> RunMacroTable(const MacroFolders& folders) {
  return {
      {kMacroApp, folders.target},
      {kMacroPrg, folders.programFiles},
      {kMacroWin, folders.windows},
      {kMacroSys, folders.system},
      {kMacroTmp, folders.temp},
      {kMacroBoo, DriveOf(folders.windows)},
      {kMacroSet, DriveOf(folders.target)},
  };
}

std::string ExpandRunMacros(std::string_view text, const MacroFolders& folders) {
  std::string result(text);
  for (const auto& [macro, folder] : RunMacroTable(folders)) {
    // Each pass works on the result of the one before, so macro text inside an inserted folder is
    // replaced too if its turn comes later in the table.
    result = ReplaceMacro(result, macro, folder);
  }
  return result;
}

std::string ResolveInitialFolder(std::string_view text, const MacroFolders& folders) {
  std::string result(text);
  result = ReplaceMacro(result, kMacroPrg, folders.programFiles);
  result = ReplaceMacro(result, kMacroWin, folders.windows);
  result = ReplaceMacro(result, kMacroSys, folders.system);
  result = ReplaceMacro(result, kMacroBoo, DriveOf(folders.windows));
  return AddBackslash(result, "B");
}

}  // namespace setup
