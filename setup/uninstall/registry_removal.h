#pragma once
// The registry keys the uninstall run deletes: the record's [DeleteRegistry] keys and the
// program's entry in the system's uninstall list; and, when the record is gone, the entries of
// that list that still name it. No key is reported as a failure, whatever the outcome: a key that
// stays harms no file the user keeps; the log tells what became of each.

#include <string>
#include <string_view>
#include <vector>

#include "setup/util/slot_list.h"

namespace setup {

// A key that is still there after a delete (another program may hold it open, or the user lacks
// the right) is deleted again, up to this many deletions in all.
inline constexpr int kMaxKeyDeletions = 99;

// What became of one key: the log says exactly this, never "deleted" for a key that was not there.
enum class KeyRemoval {
  kDeleted,
  kNotThere,  // already gone (or never made in the registry view this program sees)
  kStayed,    // still there after every deletion
  kRefused,   // the record names no key it may delete (a root, a malformed entry)
};

// "deleted", "not found", …: for the log.
std::string_view KeyRemovalName(KeyRemoval removal);

struct RemovedKey {
  std::string entry;  // as the record lists it
  KeyRemoval removal;
};

// Each key of the table with everything below it, in table order.
std::vector<RemovedKey> DeleteRecordedKeys(const SlotList& keys);

// [UnSetupRegistryKey] Key of the record, below the local machine's root; only an entry of the
// system's uninstall list is deleted (UninstallEntryKey), anything else is left (kRefused).
KeyRemoval DeleteUninstallEntry(std::string_view recordedKey);

// An entry of the system's uninstall list.
struct ListedEntry {
  std::string key;          // below the local machine's root, kUninstallListKey and its name
  std::string displayName;  // its DisplayName, or its name when it has none
};

// The entries whose UninstallString starts the uninstaller with `recordPath` (compared without
// regard to case), in the list's order. Nothing when the list cannot be read.
std::vector<ListedEntry> EntriesNamingRecord(std::string_view recordPath);

// One entry that EntriesNamingRecord found, with everything below it; true when it is gone.
bool DeleteListedEntry(const ListedEntry& entry);

}  // namespace setup
