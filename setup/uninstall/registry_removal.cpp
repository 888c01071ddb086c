#include "setup/uninstall/registry_removal.h"

#include <optional>
#include <string>

#include "platform/system/registry.h"
#include "setup/uninstall/recorded_entries.h"

namespace setup {

namespace registry = platform::registry;

namespace {

void DeleteKeyTree(registry::Root root, const std::string& path) {
  for (int tries = 0; tries < kMaxKeyDeletions && registry::KeyExists(root, path); ++tries) {
    (void)registry::DeleteTree(root, path);  // whether it went, KeyExists tells
  }
}

}  // namespace

void DeleteRecordedKeys(const SlotList& keys) {
  for (const std::string& entry : keys.Slots()) {
    const std::optional<RegistryKeyPath> key = RecordedKeyToDelete(entry);
    if (key) DeleteKeyTree(PlatformRoot(key->root), key->path);
  }
}

void DeleteUninstallEntry(std::string_view recordedKey) {
  if (const std::optional<std::string> key = UninstallEntryKey(recordedKey)) {
    DeleteKeyTree(registry::Root::kLocalMachine, *key);
  }
}

}  // namespace setup
