/*
 * Deletes registry keys named by the uninstall record, and finds and deletes the uninstall list
 * entries whose command starts a given record. Recorded text passes through the parsers of
 * recorded_entries before it reaches DeleteKeyTree, which does the deletion for the three deleting
 * functions. EntriesNamingRecord only reads; its results are meant to be handed to
 * DeleteListedEntry.
 */
#include "setup/uninstall/registry_removal.h"

#include <optional>
#include <string>

#include "platform/system/registry.h"
#include "setup/uninstall/recorded_entries.h"

namespace setup {

namespace registry = platform::registry;

namespace {

constexpr registry::Root kMachine = registry::Root::kLocalMachine;

// Success is judged by whether the key still exists, not by what DeleteTree returns. A key absent
// from the start is told apart from one deleted here.
KeyRemoval DeleteKeyTree(registry::Root root, const std::string& path) {
  if (!registry::KeyExists(root, path)) return KeyRemoval::kNotThere;
  // Repeats while the key survives, up to kMaxKeyDeletions times, so a key that cannot be deleted
  // does not hold up the run forever.
  for (int tries = 0; tries < kMaxKeyDeletions && registry::KeyExists(root, path); ++tries) {
    (void)registry::DeleteTree(root, path);  // whether it went, KeyExists tells
  }
  return registry::KeyExists(root, path) ? KeyRemoval::kStayed : KeyRemoval::kDeleted;
}

std::string ListKey() {
  // Drops the closing backslash, which the constant carries so that a subkey's name can be
  // appended directly.
  return std::string(kUninstallListKey.substr(0, kUninstallListKey.size() - 1));
}

}  // namespace

std::string_view KeyRemovalName(KeyRemoval removal) {
  switch (removal) {
    case KeyRemoval::kDeleted:
      return "deleted";
    case KeyRemoval::kNotThere:
      return "not found";
    case KeyRemoval::kStayed:
      return "could not be deleted";
    case KeyRemoval::kRefused:
      return "left (not a key the record may delete)";
  }
  return "?";
}

std::vector<RemovedKey> DeleteRecordedKeys(const SlotList& keys) {
  std::vector<RemovedKey> removed;
  for (const std::string& entry : keys.Slots()) {
    if (entry.empty()) continue;
    const std::optional<RegistryKeyPath> key = RecordedKeyToDelete(entry);
    removed.push_back(
        {entry, key ? DeleteKeyTree(PlatformRoot(key->root), key->path) : KeyRemoval::kRefused});
  }
  return removed;
}

KeyRemoval DeleteUninstallEntry(std::string_view recordedKey) {
  const std::optional<std::string> key = UninstallEntryKey(recordedKey);
  return key ? DeleteKeyTree(kMachine, *key) : KeyRemoval::kRefused;
}

std::vector<ListedEntry> EntriesNamingRecord(std::string_view recordPath) {
  std::vector<ListedEntry> entries;
  std::vector<std::string> names;
  {
    registry::Key list;
    // A list that cannot be opened or read gives the same empty result as one without a match.
    if (registry::Key::Open(kMachine, ListKey(), list).Failed()) return entries;
    if (list.SubkeyNames(names).Failed()) return entries;
  }
  for (const std::string& name : names) {
    // The subkey's name serves as the display name until a non-empty one is read below.
    ListedEntry entry{std::string(kUninstallListKey) + name, name};
    registry::Key key;
    if (registry::Key::Open(kMachine, entry.key, key).Failed()) continue;
    const std::optional<std::string> command = key.ReadString(kEntryUninstallString);
    const std::optional<std::string> record =
        command ? RecordOfUninstallCommand(*command) : std::nullopt;
    // Entries without a command, or whose command names no record, are passed over like those of
    // other programs.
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
  const KeyRemoval removal = DeleteKeyTree(kMachine, entry.key);
  // An entry that has already disappeared counts as success, since nothing remains to be deleted.
  return removal == KeyRemoval::kDeleted || removal == KeyRemoval::kNotThere;
}

}  // namespace setup
