#include "setup/install/script/install_plan.h"

#include "setup/util/strutil.h"

namespace setup {

std::vector<std::string> ReadPlanFolders(const ScriptReader& read) {
  std::vector<std::string> folders = ReadNumbered(read, "MakeFolder", "Folder", {1, kMaxFolders});
  for (std::string& folder : folders) folder = AddBackslash(folder, "B");
  return folders;
}

std::vector<FileEntry> ReadPlanFiles(const ScriptReader& read, std::string_view sourceFolder) {
  std::vector<FileEntry> files;
  for (const std::string& value : ReadNumbered(read, "CopyFile", "File", {1, kMaxFiles})) {
    files.push_back(ParseFileEntry(value, sourceFolder));
  }
  return files;
}

std::vector<ShortcutEntry> ReadPlanShortcuts(const ScriptReader& read,
                                             const ShortcutBoxes& ticked) {
  std::vector<ShortcutEntry> shortcuts;
  for (auto& [n, target] : ReadNumberedValues(read, "ShortCut", "Make", {1, kMaxShortcuts})) {
    std::string name = ReadOr(read, "ShortCut", NumberedKey("Name", n), kDefaultShortcutName);
    if (!KeepsShortcut(name, ticked)) continue;
    shortcuts.push_back({std::move(target), std::move(name)});
  }
  return shortcuts;
}

std::vector<RegistryEntry> ReadPlanRegistry(const ScriptReader& read) {
  std::vector<RegistryEntry> registry;
  for (auto& [n, key] : ReadNumberedValues(read, "Registry", "Key", {1, kMaxRegistry})) {
    std::string valueName = read("Registry", NumberedKey("Name", n));
    if (valueName.empty()) continue;
    registry.push_back(
        {std::move(key), std::move(valueName), read("Registry", NumberedKey("Value", n))});
  }
  return registry;
}

std::vector<RelateEntry> ReadPlanRelates(const ScriptReader& read) {
  std::vector<RelateEntry> relates;
  for (auto& [n, name] : ReadNumberedValues(read, "Relate", "Name", {1, kMaxRelates})) {
    std::string file = read("Relate", NumberedKey("File", n));
    if (file.empty()) continue;
    relates.push_back({std::move(name), std::move(file)});
  }
  return relates;
}

std::vector<std::string> ReadPlanDeleteKeys(const ScriptReader& read) {
  return ReadNumbered(read, "DeleteRegistry", "Key", {1, kMaxDeleteKeys});
}

InstallPlan ReadInstallPlan(const ScriptReader& read, std::string_view sourceFolder,
                            const ShortcutBoxes& ticked) {
  InstallPlan plan;
  plan.folders = ReadPlanFolders(read);
  plan.files = ReadPlanFiles(read, sourceFolder);
  plan.shortcuts = ReadPlanShortcuts(read, ticked);
  plan.registry = ReadPlanRegistry(read);
  plan.relates = ReadPlanRelates(read);
  plan.deleteKeys = ReadPlanDeleteKeys(read);
  return plan;
}

}  // namespace setup
