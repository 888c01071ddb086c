#include "setup/uninstall/uninstall_tables.h"

#include <string>
#include <vector>

#include "setup/uninstall/recorded_entries.h"

namespace setup {

namespace {

constexpr KeyRange kRange20{1, 20};
// Every file slot the install can write: 101, the record's own path among them.
constexpr KeyRange kFileRange{1, static_cast<int>(kFileTableSlots)};
constexpr KeyRange kRelateRange{1, static_cast<int>(kRelateTableSlots)};

void FillFiles(const ScriptReader& record, std::string_view windowsFolder,
               std::string_view systemFolder, SlotList& files) {
  for (const std::string& entry : ReadNumbered(record, "DeleteFile", "File", kFileRange)) {
    const RecordedFile file = SplitRecordedFile(entry);
    if (file.path.empty() || IsSharedComponent(file, windowsFolder, systemFolder)) continue;
    (void)files.InsertUnique(file.path + file.flags);  // a full table drops the rest
  }
}

void FillRegistry(const ScriptReader& record, SlotList& registry) {
  const auto entries =
      ReadNumbered(record, "DeleteRegistry", "Key", kRange20, KeyOrder::kDescending);
  for (const std::string& entry : entries) {
    if (RecordedKeyToDelete(entry)) (void)registry.InsertUnique(entry);
  }
}

// Each extension once, with the type recorded first; an entry recorded later for the same
// extension could only name our own type or one that replaced the first, and applying it would
// keep the extension from going back to what it was.
void FillRelates(const ScriptReader& record, SlotList& relates) {
  SlotList extensions{kRelateTableSlots};  // as many as there are entries: never full
  std::vector<std::string> firstPerExtension;
  for (const std::string& entry : ReadNumbered(record, "RestoreRelate", "Key", kRelateRange)) {
    const std::optional<RecordedRelate> relate = ParseRecordedRelate(entry);
    if (relate && extensions.InsertUnique(relate->extension)) firstPerExtension.push_back(entry);
  }
  for (auto entry = firstPerExtension.rbegin(); entry != firstPerExtension.rend(); ++entry) {
    (void)relates.InsertUnique(*entry);
  }
}

void FillPlain(const ScriptReader& record, std::string_view section, std::string_view keyWord,
               KeyOrder order, SlotList& table) {
  for (const std::string& entry : ReadNumbered(record, section, keyWord, kRange20, order)) {
    (void)table.InsertUnique(entry);
  }
}

}  // namespace

UninstallTables ReadUninstallTables(const ScriptReader& record, std::string_view windowsFolder,
                                    std::string_view systemFolder) {
  UninstallTables tables;
  FillPlain(record, "DeleteFolder", "Folder", KeyOrder::kDescending, tables.folders);
  FillFiles(record, windowsFolder, systemFolder, tables.files);
  FillPlain(record, "DeleteShortCut", "File", KeyOrder::kAscending, tables.shortcuts);
  FillRegistry(record, tables.registry);
  FillRelates(record, tables.relates);
  return tables;
}

}  // namespace setup
