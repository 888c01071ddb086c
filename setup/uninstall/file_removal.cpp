#include "setup/uninstall/file_removal.h"

#include <cstdint>
#include <string>

#include "platform/files/file_system.h"
#include "setup/uninstall/recorded_entries.h"
#include "setup/uninstall/shortcut_folder.h"
#include "setup/util/fileutil.h"
#include "setup/util/strutil.h"

namespace setup {

namespace fs = platform::fs;
namespace error = platform::error;

namespace {

bool IsGone(platform::Error error) {
  return error == error::kFileNotFound || error == error::kPathNotFound;
}

// Another program holds the file open: the platform refuses with a sharing or lock violation, or
// with access denied for a file that is not write-protected (DeleteFileForced has taken write
// protection off already), as it refuses to delete a program that runs. A folder recorded as a
// file is refused the same way and is no such file.
bool IsInUse(const std::string& path, platform::Error deleted) {
  if (deleted == error::kSharingViolation || deleted == error::kLockViolation) return true;
  if (deleted != error::kAccessDenied) return false;
  std::uint32_t attributes = 0;
  return fs::ReadAttributes(path, attributes).Ok() &&
         (attributes & (fs::attr::kReadOnly | fs::attr::kDirectory)) == 0;
}

std::string Comparable(std::string_view path) {
  return MapString(RemoveBackslash(path, "B"), kLcmapUppercase);
}

bool UserLetsDelete(const std::string& path, RunHost& host) {
  return Ask(host, QuestionKind::kDeleteSharedFile, path) == Answer::kYes;
}

void RemoveFile(const RecordedFile& file, RunHost& host, FailureLog& failures, Leftovers& left) {
  const FileRemoval removal = RemovalOf(file);
  if (removal == FileRemoval::kKeep) {
    failures.Note("file kept (recorded to stay): " + file.path);
    return;
  }
  if (removal == FileRemoval::kAsk && !UserLetsDelete(file.path, host)) {
    failures.Note("file kept (answer): " + file.path);
    return;
  }
  const platform::Error deleted = DeleteFileForced(file.path);
  if (deleted.Ok()) {
    failures.Note("file deleted: " + file.path);
    return;
  }
  if (IsGone(deleted)) {
    failures.Note("file already gone: " + file.path);
    return;
  }
  if (IsInUse(file.path, deleted)) {
    const platform::Error handedOver = fs::DeleteAtRestart(file.path);
    if (handedOver.Ok()) {
      left.atRestart.push_back(file.path);
      failures.Note("file deleted at the next restart: " + file.path);
      return;
    }
    left.restartRefused = true;
    failures.Note("the system keeps no deletion for the next restart: " + file.path + ": " +
                  SystemErrorText(handedOver));
  }
  failures.Add("<File> ", file.path, deleted);
  left.files.push_back(file.path + file.flags);
}

enum class FolderEnd {
  kRemoved,
  kGone,
  kAtRestart,  // it holds only what waits for the restart and goes then too
  kRefused,    // as kAtRestart, but the system would not take it
  kStays,
};

// `removed` is the platform's answer to the removal.
FolderEnd RemoveFolderOrAtRestart(const std::string& folder, platform::Error& removed,
                                  Leftovers& left) {
  removed = fs::RemoveFolder(folder);
  if (removed.Ok()) return FolderEnd::kRemoved;
  if (IsGone(removed)) return FolderEnd::kGone;
  const std::string path = RemoveBackslash(folder, "B");
  if (left.AwaitsRestart(path)) return FolderEnd::kAtRestart;  // listed twice, handed over once
  const bool held = removed == error::kDirectoryNotEmpty || removed == error::kAccessDenied;
  if (!held || !left.HoldsOnlyWhatAwaitsRestart(folder)) return FolderEnd::kStays;
  if (fs::DeleteAtRestart(path).Failed()) return FolderEnd::kRefused;
  left.atRestart.push_back(path);
  return FolderEnd::kAtRestart;
}

// The folder's end in the log; false when it is a failure of the run.
bool NoteFolderEnd(FolderEnd end, std::string_view kind, const std::string& folder,
                   FailureLog& failures, Leftovers& left) {
  switch (end) {
    case FolderEnd::kRemoved:
      failures.Note(std::string(kind) + " removed: " + folder);
      return true;
    case FolderEnd::kGone:
      failures.Note(std::string(kind) + " already gone: " + folder);
      return true;
    case FolderEnd::kAtRestart:
      failures.Note(std::string(kind) + " removed at the next restart: " + folder);
      return true;
    case FolderEnd::kRefused:
      left.restartRefused = true;
      failures.Note("the system keeps no removal for the next restart: " + folder);
      return false;
    case FolderEnd::kStays:
      break;
  }
  return false;
}

}  // namespace

bool Leftovers::AwaitsRestart(std::string_view path) const {
  const std::string wanted = Comparable(path);
  for (const std::string& handedOver : atRestart) {
    if (Comparable(handedOver) == wanted) return true;
  }
  return false;
}

bool Leftovers::HoldsOnlyWhatAwaitsRestart(const std::string& folder) const {
  if (atRestart.empty()) return false;
  const std::string base = RemoveBackslash(folder, "B") + "\\";
  bool holdsAny = false;
  fs::FileSearch search(base + "*.*");
  for (bool found = search.Found(); found; found = search.Next()) {
    const std::string& name = search.Current().name;
    if (name == "." || name == "..") continue;
    if (!AwaitsRestart(base + name)) return false;
    holdsAny = true;
  }
  // A search that ended early saw only a part of the folder.
  return holdsAny && search.Result() == error::kNoMoreFiles;
}

void RemoveRecordedFiles(const SlotList& files, RunHost& host, FailureLog& failures,
                         Leftovers& left) {
  for (const std::string& entry : files.Slots()) {
    if (!entry.empty()) RemoveFile(SplitRecordedFile(entry), host, failures, left);
  }
}

void RemoveShortcuts(const SlotList& shortcuts, FailureLog& failures, Leftovers& left) {
  for (const std::string& path : shortcuts.Slots()) {
    if (path.empty()) continue;
    const platform::Error deleted = DeleteFileForced(path);
    if (deleted.Ok()) {
      failures.Note("shortcut deleted: " + path);
    } else if (IsGone(deleted)) {
      failures.Note("shortcut already gone: " + path);
    } else {
      failures.Add("<ShortCut> ", path, deleted);
      left.shortcuts.push_back(path);
    }
    // Tried even when the shortcut stayed: it may have been gone already. Only an empty folder
    // goes, so the result tells nothing the user needs.
    if (const std::optional<std::string> folder = ProgramGroupOf(path)) {
      (void)fs::RemoveFolder(*folder);
    }
  }
}

void RemoveRecordedFolders(const SlotList& folders, FailureLog& failures, Leftovers& left) {
  for (const std::string& folder : folders.Slots()) {
    if (folder.empty()) continue;
    platform::Error removed;
    const FolderEnd end = RemoveFolderOrAtRestart(folder, removed, left);
    if (!NoteFolderEnd(end, "folder", folder, failures, left)) {
      failures.Add("<Folder> ", folder, removed);
      left.folders.push_back(folder);
    }
  }
}

void RemoveSetupFolder(const std::string& folder, FailureLog& failures, Leftovers& left) {
  if (folder.empty()) return;  // a record without one names nothing to remove
  platform::Error removed;
  const FolderEnd end = RemoveFolderOrAtRestart(folder, removed, left);
  if (NoteFolderEnd(end, "setup folder", folder, failures, left)) return;
  // Where the platform says "access denied" for a folder that still holds files, the user is to
  // read why it stayed.
  if (removed == error::kAccessDenied) removed = error::kDirectoryNotEmpty;
  failures.Add("<SetupFolder> ", folder, removed);
}

void RemoveMadeParents(const std::vector<std::string>& parents, FailureLog& failures,
                       Leftovers& left) {
  for (const std::string& parent : parents) {
    platform::Error removed;
    const FolderEnd end = RemoveFolderOrAtRestart(parent, removed, left);
    if (end == FolderEnd::kRemoved || end == FolderEnd::kGone || end == FolderEnd::kAtRestart) {
      (void)NoteFolderEnd(end, "folder made above the setup folder", parent, failures, left);
    } else {
      // Something else is in it now, which makes it no longer ours alone.
      failures.Note("folder made above the setup folder kept: " + parent + ": " +
                    SystemErrorText(removed));
    }
  }
}

}  // namespace setup
