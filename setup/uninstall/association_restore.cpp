/*
 * Undoes recorded associations one by one: an entry is parsed, its key under the classes root is
 * opened, and the key's default value decides whether the type is written back, removed or left
 * alone. An outcome is stored beside the entry's text, and a failed entry does not stop those
 * after it. Removing a key that has become empty is a separate last step, signalled from
 * GiveBackType to Restore through a flag.
 */
#include "setup/uninstall/association_restore.h"

#include <optional>
#include <string>

#include "platform/system/registry.h"
#include "setup/uninstall/recorded_entries.h"

namespace setup {

namespace registry = platform::registry;

namespace {

constexpr registry::Root kClasses = registry::Root::kClassesRoot;
constexpr char kDefaultValue[] = "";  // the key's unnamed value

// Sets `emptied` only after a successful removal of the value, so the caller has to start it at
// false.
RelateRestore GiveBackType(registry::Key& key, const RecordedRelate& relate, bool& emptied) {
  const std::string ownType = OwnFileType(relate.extension);
  const std::optional<std::string> current = key.ReadString(kDefaultValue);
  if (!current || !SameWithoutCase(*current, ownType)) return RelateRestore::kLeft;
  // For the extension "txt", an earlier "txtfile" is written back, while "" or "TXT_AUTO_FILE"
  // falls through to the removal below.
  if (!relate.previous.empty() && !SameWithoutCase(relate.previous, ownType)) {
    return key.SetString(kDefaultValue, relate.previous).Ok() ? RelateRestore::kGivenBack
                                                              : RelateRestore::kFailed;
  }
  if (key.DeleteValue(kDefaultValue).Failed()) return RelateRestore::kFailed;
  // Asked after the deletion, because until then the key still holds this value.
  emptied = key.IsEmpty();
  return RelateRestore::kRemoved;
}

RelateRestore Restore(const RecordedRelate& relate) {
  const std::string path = "." + relate.extension;
  bool emptied = false;
  RelateRestore restored = RelateRestore::kLeft;
  {
    registry::Key key;
    if (registry::Key::Open(kClasses, path, key).Failed()) return RelateRestore::kLeft;
    restored = GiveBackType(key, relate, emptied);
  }  // closed before its deletion
  // The result is ignored: the association is already undone, and an empty key left behind does
  // not change the outcome.
  if (emptied) (void)registry::DeleteTree(kClasses, path);
  return restored;
}

}  // namespace

std::string_view RelateRestoreName(RelateRestore restore) {
  switch (restore) {
    case RelateRestore::kGivenBack:
      return "given back";
    case RelateRestore::kRemoved:
      return "removed (it had no type before)";
    case RelateRestore::kLeft:
      return "left (it is no longer ours)";
    case RelateRestore::kFailed:
      return "could not be given back";
    case RelateRestore::kRefused:
      return "left (not an entry the record may hold)";
  }
  return "?";
}

std::vector<RestoredRelate> RestoreAssociations(const SlotList& relates) {
  std::vector<RestoredRelate> restored;
  for (const std::string& entry : relates.Slots()) {
    if (entry.empty()) continue;
    const std::optional<RecordedRelate> relate = ParseRecordedRelate(entry);
    restored.push_back({entry, relate ? Restore(*relate) : RelateRestore::kRefused});
  }
  return restored;
}

}  // namespace setup
