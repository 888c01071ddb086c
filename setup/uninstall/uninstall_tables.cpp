#include "setup/uninstall/uninstall_tables.h"

#include <string>
#include <vector>

#include "setup/uninstall/recorded_entries.h"

namespace setup {

namespace {

void FillFiles(const ScriptReader& record, std::string_view windowsFolder,
               std::string_view systemFolder, SlotList& files) {
  for (const std::string& entry : ReadRecordList(record, kRecordFiles)) {
    const RecordedFile file = SplitRecordedFile(entry);
    if (file.path.empty() || IsSharedComponent(file, windowsFolder, systemFolder)) continue;
    (void)files.InsertUnique(file.path + file.flags);  // a full table drops the rest
  }
}

void FillRegistry(const ScriptReader& record, SlotList& registry) {
  for (const std::string& entry : ReadRecordList(record, kRecordRegistry)) {
    if (RecordedKeyToDelete(entry)) (void)registry.InsertUnique(entry);
  }
}

// Each extension once, with the type recorded first; an entry recorded later for the same
// extension could only name our own type or one that replaced the first, and applying it would
// keep the extension from going back to what it was.
void FillRelates(const ScriptReader& record, SlotList& relates) {
  SlotList extensions{kRelateTableSlots};  // as many as there are entries: never full
  std::vector<std::string> firstPerExtension;
  for (const std::string& entry : ReadRecordListAsWritten(record, kRecordRelates)) {
    const std::optional<RecordedRelate> relate = ParseRecordedRelate(entry);
    if (relate && extensions.InsertUnique(relate->extension)) firstPerExtension.push_back(entry);
  }
  for (auto entry = firstPerExtension.rbegin(); entry != firstPerExtension.rend(); ++entry) {
    (void)relates.InsertUnique(*entry);
  }
}

void FillPlain(const ScriptReader& record, const RecordList& list, SlotList& table) {
  for (const std::string& entry : ReadRecordList(record, list)) {
    (void)table.InsertUnique(entry);
  }
}

}  // namespace

UninstallTables ReadUninstallTables(const ScriptReader& record, std::string_view windowsFolder,
                                    std::string_view systemFolder) {
  UninstallTables tables;
  FillPlain(record, kRecordFolders, tables.folders);
  FillFiles(record, windowsFolder, systemFolder, tables.files);
  FillPlain(record, kRecordShortcuts, tables.shortcuts);
  FillRegistry(record, tables.registry);
  FillRelates(record, tables.relates);
  return tables;
}

}  // namespace setup
