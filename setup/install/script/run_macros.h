#pragma once
// The path macros of a setup script and the folders they stand for.

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace setup {

inline constexpr std::string_view kMacroApp = "(App)";  // the target folder
inline constexpr std::string_view kMacroPrg = "(Prg)";  // the Program Files folder
inline constexpr std::string_view kMacroWin = "(Win)";  // the Windows folder
inline constexpr std::string_view kMacroSys = "(Sys)";  // the system folder
inline constexpr std::string_view kMacroTmp = "(Tmp)";  // the temporary folder
inline constexpr std::string_view kMacroBoo = "(Boo)";  // the drive of the Windows folder
inline constexpr std::string_view kMacroSet = "(Set)";  // the drive of the target folder

// The seven macros of run values, in the order in which they are replaced.
inline constexpr std::array<std::string_view, 7> kRunMacros = {
    kMacroApp, kMacroPrg, kMacroWin, kMacroSys, kMacroTmp, kMacroBoo, kMacroSet};

// The folders behind the macros. `target` is known only once the run has checked the folder; the
// initial target folder at start-up does not use it (nor `temp`).
struct MacroFolders {
  std::string target;
  std::string programFiles;
  std::string windows;
  std::string system;
  std::string temp;
};

// Each macro with its folder, in the order in which a run value has them replaced.
std::vector<std::pair<std::string_view, std::string>> RunMacroTable(const MacroFolders& folders);

// A run value (folders, file destinations, shortcut targets and working folders, registry
// values, association programs, the program started at the end) with all seven macros replaced.
std::string ExpandRunMacros(std::string_view text, const MacroFolders& folders);

// The initial target folder shown at start-up: only "(Prg)", "(Win)", "(Sys)" and "(Boo)" are
// replaced, and the result ends in one backslash.
std::string ResolveInitialFolder(std::string_view text, const MacroFolders& folders);

}  // namespace setup
