#pragma once
// The five tables the uninstall run fills from the record before it deletes anything. Each is
// filled with SlotList::InsertUnique: no text twice (compared without regard to case), a full
// table drops the rest. What no rule of the run may act on never enters a table (see
// recorded_entries.h), so every slot that holds a text is one the run can carry out.

#include <cstddef>
#include <string_view>

#include "setup/install/script/script_reader.h"
#include "setup/install/script/uninstall_record.h"
#include "setup/util/slot_list.h"

namespace setup {

inline constexpr std::size_t kFolderTableSlots = kRecordFolders.capacity;
inline constexpr std::size_t kFileTableSlots = kRecordFiles.capacity;
inline constexpr std::size_t kShortcutTableSlots = kRecordShortcuts.capacity;
inline constexpr std::size_t kRegistryTableSlots = kRecordRegistry.capacity;
inline constexpr std::size_t kRelateTableSlots = kRecordRelates.capacity;

struct UninstallTables {
  // Highest number first: the install records a folder after the one it lies in, so inner
  // folders go before outer ones.
  SlotList folders{kFolderTableSlots};
  // File1 up; each slot the path and its flags as SplitRecordedFile reads them back. Shared
  // components that stay are left out.
  SlotList files{kFileTableSlots};
  SlotList shortcuts{kShortcutTableSlots};
  // Highest number first, like the folders; root-only entries left out.
  SlotList registry{kRegistryTableSlots};
  // One entry per extension, the one recorded first (it holds the type the extension had before
  // any install), applied in the order of the record's numbers from the highest down.
  SlotList relates{kRelateTableSlots};
};

// `windowsFolder` and `systemFolder` as start-up found them: the shared components in them stay.
UninstallTables ReadUninstallTables(const ScriptReader& record, std::string_view windowsFolder,
                                    std::string_view systemFolder);

}  // namespace setup
