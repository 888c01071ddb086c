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

// True when the key is left empty and may go.
bool GiveBackType(registry::Key& key, const RecordedRelate& relate) {
  const std::string ownType = OwnFileType(relate.extension);
  const std::optional<std::string> current = key.ReadString(kDefaultValue);
  if (!current || !SameWithoutCase(*current, ownType)) return false;
  if (!relate.previous.empty() && !SameWithoutCase(relate.previous, ownType)) {
    (void)key.SetString(kDefaultValue, relate.previous);  // nothing is reported
    return false;
  }
  (void)key.DeleteValue(kDefaultValue);
  return key.IsEmpty();
}

void Restore(const RecordedRelate& relate) {
  const std::string path = "." + relate.extension;
  bool emptied = false;
  {
    registry::Key key;
    if (registry::Key::Open(kClasses, path, key).Failed()) return;
    emptied = GiveBackType(key, relate);
  }  // closed before its deletion
  if (emptied) (void)registry::DeleteTree(kClasses, path);
}

}  // namespace

void RestoreAssociations(const SlotList& relates) {
  for (const std::string& entry : relates.Slots()) {
    if (const std::optional<RecordedRelate> relate = ParseRecordedRelate(entry)) Restore(*relate);
  }
}

}  // namespace setup
