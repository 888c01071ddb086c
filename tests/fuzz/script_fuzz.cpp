// Fuzz target: any bytes read as a setup script file by the settings-file reader, and every part
// of it taken apart as start-up and the install run do. The section [Fuzz] supplies the folders
// behind the macros, so that folders holding macros, commas and odd bytes are expanded too. Nothing
// may crash, hang or leak, and the tables keep their limits.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "setup/install/script/execute_file.h"
#include "setup/install/script/file_entry.h"
#include "setup/install/script/install_plan.h"
#include "setup/install/script/registry_entry.h"
#include "setup/install/script/relate_entry.h"
#include "setup/install/script/run_macros.h"
#include "setup/install/script/script_integer.h"
#include "setup/install/script/shortcut_boxes.h"
#include "setup/install/script/shortcut_entry.h"
#include "setup/install/script/start_values.h"

namespace {

using namespace setup;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

MacroFolders FoldersFrom(const ScriptReader& read) {
  MacroFolders folders;
  folders.target = ReadOr(read, "Fuzz", "Target", "C:\\Program Files\\Viewer\\");
  folders.programFiles = ReadOr(read, "Fuzz", "ProgramFiles", "C:\\Program Files");
  folders.windows = ReadOr(read, "Fuzz", "Windows", "C:\\WINDOWS");
  folders.system = ReadOr(read, "Fuzz", "System", "C:\\WINDOWS\\SYSTEM");
  folders.temp = ReadOr(read, "Fuzz", "Temp", "C:\\TEMP\\");
  return folders;
}

void CheckStart(const ScriptReader& read, const MacroFolders& folders) {
  const StartValues start = ReadStartValues(read);
  Check(start.setupSpeed >= 1);
  Check(!start.setupTitle.empty() && !start.unsetupTitle.empty());
  Check(!start.defaultFolder.empty());
  Check(ResolveInitialFolder(start.defaultFolder, folders).ends_with('\\'));
  (void)ReadUninstallEntryName(read, start.unsetupTitle);
}

void CheckPlan(const InstallPlan& plan, const MacroFolders& folders) {
  Check(plan.folders.size() <= kMaxFolders && plan.files.size() <= kMaxFiles);
  Check(plan.shortcuts.size() <= kMaxShortcuts && plan.registry.size() <= kMaxRegistry);
  Check(plan.relates.size() <= kMaxRelates && plan.deleteKeys.size() <= kMaxDeleteKeys);
  for (const std::string& folder : plan.folders) (void)ExpandRunMacros(folder, folders);
  for (const FileEntry& file : plan.files) {
    Check(file.options.empty() || file.options.front() == ',');
    Check(file.source.starts_with("A:\\"));
    (void)ExpandRunMacros(file.destination, folders);
    (void)RegistersComponent(file.options);
    Check(RemovalFlags(file.options).size() <= 3);
  }
  for (const ShortcutEntry& shortcut : plan.shortcuts) {
    Check(!shortcut.target.empty() && !shortcut.name.empty());
    (void)ResolveShortcut(shortcut, folders);
  }
  for (const RegistryEntry& entry : plan.registry) {
    Check(!entry.key.empty() && !entry.valueName.empty());
    (void)ParseRegistryKey(entry.key);
    (void)ParseRegistryValue(ExpandRunMacros(entry.value, folders));
  }
  for (const RelateEntry& relate : plan.relates) {
    (void)ParseRelateName(relate.name);
    Check(ResolveRelateFile(relate.file, folders).iconLocation.find(',') != std::string::npos);
  }
  for (const std::string& key : plan.deleteKeys) (void)ParseRegistryKey(key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The bytes are the script file as it lies on the disk: Shift-JIS or anything else.
  const ScriptReader read = ScriptBytesReader(std::string(text));
  const MacroFolders folders = FoldersFrom(read);

  CheckStart(read, folders);
  CheckPlan(ReadInstallPlan(read, "A:\\", {true, true, true, true}), folders);
  for (int boxes = 0; boxes < 15; ++boxes) {
    const ShortcutBoxes ticked = {(boxes & 1) != 0, (boxes & 2) != 0, (boxes & 4) != 0,
                                  (boxes & 8) != 0};
    for (const ShortcutEntry& shortcut : ReadPlanShortcuts(read, ticked)) {
      Check(KeepsShortcut(shortcut.name, ticked));
    }
  }
  (void)ResolveExecuteFile(ReadExecuteFile(read), folders);

  // Every line also on its own, as any kind of value.
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    (void)ParseScriptInteger(line);
    (void)ParseFileEntry(line, "A:\\");
    (void)ResolveShortcut({std::string(line), std::string(line)}, folders);
    (void)ParseRegistryKey(line).NamesRootOnly();
    (void)ParseRecordedRegistryKey(line).NamesRootOnly();
    (void)ParseRegistryValue(line);
    (void)ResolveRelateFile(line, folders);
    (void)ResolveExecuteFile(line, folders);
  }
  return 0;
}
