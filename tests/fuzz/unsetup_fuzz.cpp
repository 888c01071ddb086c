// Fuzz target: any bytes read as an uninstall record (UNSETUP.INI), filled into the uninstall
// run's five tables by the run's own reading, and every line taken apart as each kind of entry.
// Nothing may crash, hang or leak; the tables keep their capacities, and nothing the run would
// act on is empty or names a registry root.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "setup/uninstall/recorded_entries.h"
#include "setup/uninstall/uninstall_tables.h"

namespace {

using namespace setup;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// Filled slots come first, one after the other: InsertUnique never leaves a gap.
std::size_t CheckFilled(const SlotList& table, std::size_t capacity) {
  Check(table.Slots().size() == capacity);
  std::size_t filled = 0;
  while (filled < capacity && !table.Slots()[filled].empty()) ++filled;
  for (std::size_t n = filled; n < capacity; ++n) Check(table.Slots()[n].empty());
  return filled;
}

void CheckTables(const UninstallTables& tables) {
  CheckFilled(tables.folders, kFolderTableSlots);
  CheckFilled(tables.shortcuts, kShortcutTableSlots);
  const std::size_t files = CheckFilled(tables.files, kFileTableSlots);
  for (std::size_t n = 0; n < files; ++n) {
    const RecordedFile file = SplitRecordedFile(tables.files.Slots()[n]);
    Check(!file.path.empty());
    Check(file.flags.empty() || (file.flags.front() == ',' && file.flags.size() <= 3));
    Check(!IsSharedComponent(file, "C:\\WINDOWS\\", "C:\\WINDOWS\\SYSTEM\\"));
  }
  const std::size_t keys = CheckFilled(tables.registry, kRegistryTableSlots);
  for (std::size_t n = 0; n < keys; ++n) {
    const auto key = RecordedKeyToDelete(tables.registry.Slots()[n]);
    Check(key.has_value() && !key->NamesRootOnly() && !key->path.empty());
  }
  const std::size_t relates = CheckFilled(tables.relates, kRelateTableSlots);
  for (std::size_t n = 0; n < relates; ++n) {
    const auto relate = ParseRecordedRelate(tables.relates.Slots()[n]);
    Check(relate.has_value() && !relate->extension.empty());
    for (std::size_t other = 0; other < n; ++other) {
      Check(!SameWithoutCase(ParseRecordedRelate(tables.relates.Slots()[other])->extension,
                             relate->extension));
    }
  }
}

void CheckLine(std::string_view line) {
  const RecordedFile file = SplitRecordedFile(line);
  Check(file.path.size() + file.flags.size() <= line.size());
  (void)RemovalOf(file);
  if (const auto key = RecordedKeyToDelete(line)) Check(!key->path.empty());
  if (const auto entry = UninstallEntryKey(line)) {
    Check(entry->size() > kUninstallListKey.size());
    Check(SameWithoutCase(entry->substr(0, kUninstallListKey.size()), kUninstallListKey));
  }
  (void)ParseRecordedRelate(line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The bytes are the record as it lies on the disk: Shift-JIS or anything else.
  const ScriptReader record = ScriptBytesReader(std::string(text));
  CheckTables(ReadUninstallTables(record, "C:\\WINDOWS\\", "C:\\WINDOWS\\SYSTEM\\"));
  (void)UninstallEntryKey(record("UnSetupRegistryKey", "Key"));

  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    CheckLine(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  return 0;
}
