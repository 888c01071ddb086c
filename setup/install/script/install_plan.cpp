#include "setup/install/script/install_plan.h"

#include "setup/util/strutil.h"

namespace setup {

namespace {

// Every non-empty value of key1..key`last` in a section, in ascending order.
std::vector<std::string> ReadNumbered(const ScriptReader& read, std::string_view section,
                                      std::string_view key, int last) {
  std::vector<std::string> values;
  for (int n = 1; n <= last; ++n) {
    std::string value = read(section, NumberedKey(key, n));
    if (!value.empty()) values.push_back(std::move(value));
  }
  return values;
}

}  // namespace

std::vector<std::string> ReadPlanFolders(const ScriptReader& read) {
  std::vector<std::string> folders = ReadNumbered(read, "MakeFolder", "Folder", kMaxFolders);
  for (std::string& folder : folders) folder = AddBackslash(folder, "B");
  return folders;
}

std::vector<FileEntry> ReadPlanFiles(const ScriptReader& read, std::string_view sourceFolder) {
  std::vector<FileEntry> files;
  for (const std::string& value : ReadNumbered(read, "CopyFile", "File", kMaxFiles)) {
    files.push_back(ParseFileEntry(value, sourceFolder));
  }
  return files;
}

std::vector<ShortcutEntry> ReadPlanShortcuts(const ScriptReader& read,
                                             const ShortcutBoxes& ticked) {
  std::vector<ShortcutEntry> shortcuts;
  for (int n = 1; n <= kMaxShortcuts; ++n) {
    std::string target = read("ShortCut", NumberedKey("Make", n));
    if (target.empty()) continue;
    std::string name = ReadOr(read, "ShortCut", NumberedKey("Name", n), kDefaultShortcutName);
    if (!KeepsShortcut(name, ticked)) continue;
    shortcuts.push_back({std::move(target), std::move(name)});
  }
  return shortcuts;
}

std::vector<RegistryEntry> ReadPlanRegistry(const ScriptReader& read) {
  std::vector<RegistryEntry> registry;
  for (int n = 1; n <= kMaxRegistry; ++n) {
    std::string key = read("Registry", NumberedKey("Key", n));
    if (key.empty()) continue;
    std::string valueName = read("Registry", NumberedKey("Name", n));
    if (valueName.empty()) continue;
    registry.push_back(
        {std::move(key), std::move(valueName), read("Registry", NumberedKey("Value", n))});
  }
  return registry;
}

std::vector<RelateEntry> ReadPlanRelates(const ScriptReader& read) {
  std::vector<RelateEntry> relates;
  for (int n = 1; n <= kMaxRelates; ++n) {
    std::string name = read("Relate", NumberedKey("Name", n));
    if (name.empty()) continue;
    std::string file = read("Relate", NumberedKey("File", n));
    if (file.empty()) continue;
    relates.push_back({std::move(name), std::move(file)});
  }
  return relates;
}

std::vector<std::string> ReadPlanDeleteKeys(const ScriptReader& read) {
  return ReadNumbered(read, "DeleteRegistry", "Key", kMaxDeleteKeys);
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
