#pragma once
// The uninstall run's files, shortcuts and folders, removed in table order. Each that fails is a
// failure of the run; the run always goes on with the next.
//
// What is gone already is done: a file, shortcut or folder that the platform does not find (file
// or path not found) is no failure. A file that another program holds open is handed to the
// system to delete at its next start, and so are the folders that then hold nothing but what
// waits for that start, inner ones before outer ones, so that the restart empties each before it
// comes to it. Such a file is no failure either; one the system refuses to take is, and the run
// then keeps what stays for a later run (Leftovers).

#include <string>
#include <string_view>
#include <vector>

#include "setup/install/run_host.h"
#include "setup/uninstall/failure_log.h"
#include "setup/util/slot_list.h"

namespace setup {

// What the removals leave behind.
struct Leftovers {
  // Handed to the system for its next start, in the order they were handed over (folders without
  // their trailing backslash).
  std::vector<std::string> atRestart;
  // A file in use (or a folder emptied only by the restart) that the system refused to take: the
  // uninstall cannot end by itself and the record is to keep what stays.
  bool restartRefused = false;
  // What stays on the machine, as the record lists it: files with their flags and shortcuts in
  // table order, folders in the order the run tried them (inner ones first).
  std::vector<std::string> files;
  std::vector<std::string> shortcuts;
  std::vector<std::string> folders;

  bool AwaitsRestart(std::string_view path) const;
  // The folder holds something, and nothing but what waits for the restart.
  bool HoldsOnlyWhatAwaitsRestart(const std::string& folder) const;
};

// Each file by its flags (RemovalOf): "/C" asks the user, whose No keeps the file; "/L" keeps
// it. A file that cannot be deleted, nor be handed over for the restart when it is in use, is a
// "<File> " failure.
void RemoveRecordedFiles(const SlotList& files, RunHost& host, FailureLog& failures,
                         Leftovers& left);

// Each shortcut file ("<ShortCut> " when it cannot be deleted), then the folder that held it
// when that is now empty and is a program group rather than a folder of the shell's own.
void RemoveShortcuts(const SlotList& shortcuts, FailureLog& failures, Leftovers& left);

// Each folder that is empty by now, or empty once the restart has come ("<Folder> " with the
// platform's error when not).
void RemoveRecordedFolders(const SlotList& folders, FailureLog& failures, Leftovers& left);

// The setup folder, after the recorded ones ("<SetupFolder> " when it stays). A folder that still
// holds files is reported as not empty, also where the platform calls it access denied. A record
// without one names nothing to remove.
void RemoveSetupFolder(const std::string& folder, FailureLog& failures, Leftovers& left);

// The levels above the setup folder that the install made (MadeParentsToRemove, innermost
// first), each when it is empty: they are ours only as long as nothing else is in them, so one
// that is not empty (or is gone) is no failure.
void RemoveMadeParents(const std::vector<std::string>& parents, FailureLog& failures,
                       Leftovers& left);

}  // namespace setup
