#pragma once
// The install plan: every section of the setup script that the install run works through, read
// once at the start of the run. Values keep their macros; a phase replaces them when it uses a
// value, since the target folder is known only after the folder check.

#include <string>
#include <vector>

#include "setup/install/script/file_entry.h"
#include "setup/install/script/registry_entry.h"
#include "setup/install/script/relate_entry.h"
#include "setup/install/script/script_reader.h"
#include "setup/install/script/shortcut_boxes.h"
#include "setup/install/script/shortcut_entry.h"

namespace setup {

// The numbers each numbered key runs through (from 1); a table never holds more entries.
inline constexpr int kMaxFolders = 20;     // [MakeFolder] Folder n
inline constexpr int kMaxFiles = 99;       // [CopyFile] File n
inline constexpr int kMaxShortcuts = 20;   // [ShortCut] Make n, Name n
inline constexpr int kMaxRegistry = 20;    // [Registry] Key n, Name n, Value n
inline constexpr int kMaxRelates = 5;      // [Relate] Name n, File n
inline constexpr int kMaxDeleteKeys = 20;  // [DeleteRegistry] Key n

// Each table keeps the script's order; missing or empty numbers leave no gap.
struct InstallPlan {
  std::vector<std::string> folders;      // PlanFolders, each with a trailing backslash
  std::vector<FileEntry> files;          // PlanFiles
  std::vector<ShortcutEntry> shortcuts;  // PlanShortcuts: only those whose box is ticked
  std::vector<RegistryEntry> registry;   // PlanRegistry
  std::vector<RelateEntry> relates;      // PlanRelates
  std::vector<std::string> deleteKeys;   // PlanDeleteKeys: passed on to the record unchanged
};

// The key number each entry of a table came from ("File7" gives 7), in the table's order: for
// tools that point at the script's lines.
struct PlanNumbers {
  std::vector<int> folders;
  std::vector<int> files;
  std::vector<int> shortcuts;
  std::vector<int> registry;
  std::vector<int> relates;
  std::vector<int> deleteKeys;
};

// Each reader also gives the numbers of its entries when `numbers` is not null.
std::vector<std::string> ReadPlanFolders(const ScriptReader& read,
                                         std::vector<int>* numbers = nullptr);
std::vector<FileEntry> ReadPlanFiles(const ScriptReader& read, std::string_view sourceFolder,
                                     std::vector<int>* numbers = nullptr);
std::vector<ShortcutEntry> ReadPlanShortcuts(const ScriptReader& read, const ShortcutBoxes& ticked,
                                             std::vector<int>* numbers = nullptr);
std::vector<RegistryEntry> ReadPlanRegistry(const ScriptReader& read,
                                            std::vector<int>* numbers = nullptr);
std::vector<RelateEntry> ReadPlanRelates(const ScriptReader& read,
                                         std::vector<int>* numbers = nullptr);
std::vector<std::string> ReadPlanDeleteKeys(const ScriptReader& read,
                                            std::vector<int>* numbers = nullptr);

InstallPlan ReadInstallPlan(const ScriptReader& read, std::string_view sourceFolder,
                            const ShortcutBoxes& ticked, PlanNumbers* numbers = nullptr);

}  // namespace setup
