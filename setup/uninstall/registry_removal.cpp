#include "setup/uninstall/registry_removal.h"

#include <optional>
#include <string>

#include "platform/system/registry.h"
#include "setup/uninstall/recorded_entries.h"

namespace setup {

namespace registry = platform::registry;

namespace {

constexpr registry::Root kMachine = registry::Root::kLocalMachine;

// True when the key is gone.
bool DeleteKeyTree(registry::Root root, const std::string& path) {
  for (int tries = 0; tries < kMaxKeyDeletions && registry::KeyExists(root, path); ++tries) {
    (void)registry::DeleteTree(root, path);  // whether it went, KeyExists tells
  }
  return !registry::KeyExists(root, path);
}

std::string ListKey() {
  return std::string(kUninstallListKey.substr(0, kUninstallListKey.size() - 1));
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
    (void)DeleteKeyTree(kMachine, *key);
  }
}

std::vector<ListedEntry> EntriesNamingRecord(std::string_view recordPath) {
  std::vector<ListedEntry> entries;
  std::vector<std::string> names;
  {
    registry::Key list;
    if (registry::Key::Open(kMachine, ListKey(), list).Failed()) return entries;
    if (list.SubkeyNames(names).Failed()) return entries;
  }
  for (const std::string& name : names) {
    ListedEntry entry{std::string(kUninstallListKey) + name, name};
    registry::Key key;
    if (registry::Key::Open(kMachine, entry.key, key).Failed()) continue;
    const std::optional<std::string> command = key.ReadString(kEntryUninstallString);
    const std::optional<std::string> record =
        command ? RecordOfUninstallCommand(*command) : std::nullopt;
    if (!record || !SameWithoutCase(*record, recordPath)) continue;
    if (const std::optional<std::string> shown = key.ReadString(kEntryDisplayName);
        shown && !shown->empty()) {
      entry.displayName = *shown;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

bool DeleteListedEntry(const ListedEntry& entry) {
  // Only an entry of the list itself, never the list: the key comes from its listing.
  if (!UninstallEntryKey(entry.key)) return false;
  return DeleteKeyTree(kMachine, entry.key);
}

}  // namespace setup
