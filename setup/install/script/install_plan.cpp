/*
 * Reads the script's numbered sections into the lists that make up an install plan. Each reader
 * walks the values ReadNumberedValues returns, fetches companion values under the same number
 * where the section has them, and drops entries that are incomplete or not wanted. A caller may
 * also pass vectors for the script numbers: they are filled in step with the entries, so that a
 * plan entry can be traced back to its script key despite the dropped ones.
 */
#include "setup/install/script/install_plan.h"

#include "setup/util/strutil.h"

namespace setup {

namespace {

// Called only after an entry is stored, never for a skipped one. Numbers are appended, so the
// vector must start empty for its positions to match the entries'.
void Note(std::vector<int>* numbers, int n) {
  if (numbers != nullptr) numbers->push_back(n);
}

}  // namespace

std::vector<std::string> ReadPlanFolders(const ScriptReader& read, std::vector<int>* numbers) {
  std::vector<std::string> folders;
  for (auto& [n, folder] : ReadNumberedValues(read, "MakeFolder", "Folder", {1, kMaxFolders})) {
    // Folders are stored with their backslash added, unlike the source folder in file entries,
    // which loses its own.
    folders.push_back(AddBackslash(folder, "B"));
    Note(numbers, n);
  }
  return folders;
}

std::vector<FileEntry> ReadPlanFiles(const ScriptReader& read, std::string_view sourceFolder,
                                     std::vector<int>* numbers) {
  std::vector<FileEntry> files;
  for (const auto& [n, value] : ReadNumberedValues(read, "CopyFile", "File", {1, kMaxFiles})) {
    files.push_back(ParseFileEntry(value, sourceFolder));
    Note(numbers, n);
  }
  return files;
}

std::vector<ShortcutEntry> ReadPlanShortcuts(const ScriptReader& read, const ShortcutBoxes& ticked,
                                             std::vector<int>* numbers) {
  std::vector<ShortcutEntry> shortcuts;
  for (auto& [n, target] : ReadNumberedValues(read, "ShortCut", "Make", {1, kMaxShortcuts})) {
    // A shortcut without a name gets the default one before the boxes are consulted, so
    // KeepsShortcut judges the name that will be used.
    std::string name = ReadOr(read, "ShortCut", NumberedKey("Name", n), kDefaultShortcutName);
    if (!KeepsShortcut(name, ticked)) continue;
    shortcuts.push_back({std::move(target), std::move(name)});
    Note(numbers, n);
  }
  return shortcuts;
}

std::vector<RegistryEntry> ReadPlanRegistry(const ScriptReader& read, std::vector<int>* numbers) {
  std::vector<RegistryEntry> registry;
  for (auto& [n, key] : ReadNumberedValues(read, "Registry", "Key", {1, kMaxRegistry})) {
    std::string valueName = read("Registry", NumberedKey("Name", n));
    // The value's name is required, but its data is not checked: an entry with empty data stays in
    // the plan. With Name2 empty and 1 and 3 complete, the numbers are 1, 3.
    if (valueName.empty()) continue;
    registry.push_back(
        {std::move(key), std::move(valueName), read("Registry", NumberedKey("Value", n))});
    Note(numbers, n);
  }
  return registry;
}

std::vector<RelateEntry> ReadPlanRelates(const ScriptReader& read, std::vector<int>* numbers) {
  std::vector<RelateEntry> relates;
  for (auto& [n, name] : ReadNumberedValues(read, "Relate", "Name", {1, kMaxRelates})) {
    std::string file = read("Relate", NumberedKey("File", n));
    // An association needs its file; a name alone is skipped without a note.
    if (file.empty()) continue;
    relates.push_back({std::move(name), std::move(file)});
    Note(numbers, n);
  }
  return relates;
}

std::vector<std::string> ReadPlanDeleteKeys(const ScriptReader& read, std::vector<int>* numbers) {
  std::vector<std::string> keys;
  for (auto& [n, key] : ReadNumberedValues(read, "DeleteRegistry", "Key", {1, kMaxDeleteKeys})) {
    keys.push_back(std::move(key));
    Note(numbers, n);
  }
  return keys;
}

InstallPlan ReadInstallPlan(const ScriptReader& read, std::string_view sourceFolder,
                            const ShortcutBoxes& ticked, PlanNumbers* numbers) {
  InstallPlan plan;
  // The null test comes first because a member's address must not be formed from a null `numbers`;
  // the readers take nullptr as no numbers wanted.
  plan.folders = ReadPlanFolders(read, numbers ? &numbers->folders : nullptr);
  plan.files = ReadPlanFiles(read, sourceFolder, numbers ? &numbers->files : nullptr);
  plan.shortcuts = ReadPlanShortcuts(read, ticked, numbers ? &numbers->shortcuts : nullptr);
  plan.registry = ReadPlanRegistry(read, numbers ? &numbers->registry : nullptr);
  plan.relates = ReadPlanRelates(read, numbers ? &numbers->relates : nullptr);
  plan.deleteKeys = ReadPlanDeleteKeys(read, numbers ? &numbers->deleteKeys : nullptr);
  return plan;
}

}  // namespace setup
