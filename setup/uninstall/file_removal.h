#pragma once
// The uninstall run's files, shortcuts and folders, removed in table order. Each that fails is a
// failure of the run; the run always goes on with the next.

#include <string>

#include "setup/install/run_host.h"
#include "setup/uninstall/failure_log.h"
#include "setup/util/slot_list.h"

namespace setup {

// Each file by its flags (RemovalOf): "/C" asks the user, whose No keeps the file; "/L" keeps
// it. A file that cannot be deleted is a "<File> " failure.
void RemoveRecordedFiles(const SlotList& files, RunHost& host, FailureLog& failures);

// Each shortcut file ("<ShortCut> " when it cannot be deleted), then the folder that held it
// when that is now empty and is a program group rather than a folder of the shell's own.
void RemoveShortcuts(const SlotList& shortcuts, FailureLog& failures);

// Each folder that is empty by now ("<Folder> " with the platform's error when not).
void RemoveRecordedFolders(const SlotList& folders, FailureLog& failures);

// The setup folder, last of all ("<SetupFolder> " when it stays). A folder that still holds files
// is reported as not empty, also where the platform calls it access denied. A record without
// one names nothing to remove.
void RemoveSetupFolder(const std::string& folder, FailureLog& failures);

}  // namespace setup
