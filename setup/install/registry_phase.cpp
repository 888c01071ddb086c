/*
 * Turns the plan's registry entries into values in the system registry, one after another.
 * WriteEntry parses an entry's key and value and gets the key through Create, then WriteValue
 * picks the setter that fits the parsed type. Both return errors instead of reporting them, so the
 * loop in WritePlanRegistry alone decides what becomes a failure line and what is logged.
 */
#include "setup/install/registry_phase.h"

#include "platform/system/registry.h"

namespace setup {

namespace {

namespace registry = platform::registry;

platform::Error WriteValue(registry::Key& key, const std::string& name, const RegistryData& data) {
  switch (data.type) {
    case RegistryValueType::kString:
      return key.SetString(name, data.text);
    case RegistryValueType::kExpandString:
      return key.SetExpandString(name, data.text);
    case RegistryValueType::kNumber:
      return key.SetDword(name, static_cast<std::uint32_t>(data.number));
    case RegistryValueType::kBinary:
      break;  // the script has no way to give the bytes: the key is made, nothing written
  }
  return platform::error::kSuccess;
}

platform::Error WriteEntry(const RegistryEntry& entry, const MacroFolders& folders) {
  const RegistryKeyPath key = ParseRegistryKey(entry.key);
  // A value written at a root itself would be the root's: the script cannot mean that.
  if (key.NamesRootOnly()) return platform::error::kInvalidParameter;
  registry::Key opened;
  if (const platform::Error made = registry::Key::Create(PlatformRoot(key.root), key.path, opened);
      made.Failed()) {
    return made;
  }
  // Macros are replaced before the text is parsed, so the value's type is judged on the expanded
  // text.
  return WriteValue(opened, entry.valueName,
                    ParseRegistryValue(ExpandRunMacros(entry.value, folders)));
}

}  // namespace

PhaseEnd WritePlanRegistry(const std::vector<RegistryEntry>& planRegistry, InstallRun& run,
                           RunHost& host) {
  for (const RegistryEntry& entry : planRegistry) {
    host.ShowStatus("レジストリを設定しています．．．");
    // Checked before an entry is touched: an abort never splits one, and values already written
    // stay in place.
    if (host.ProcessMessagesAndCheckAbort()) return PhaseEnd::kAbortRequested;
    if (const platform::Error written = WriteEntry(entry, run.folders); written.Failed()) {
      run.AddFailure("<Registry> ", entry.key + "\\" + entry.valueName, written);
    } else {
      run.Log("registry value: " + entry.key + "\\" + entry.valueName + " = " +
              ExpandRunMacros(entry.value, run.folders));
    }
  }
  return PhaseEnd::kDone;
}

}  // namespace setup
