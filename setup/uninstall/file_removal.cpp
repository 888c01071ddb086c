#include "setup/uninstall/file_removal.h"

#include <string>

#include "platform/files/file_system.h"
#include "setup/uninstall/recorded_entries.h"
#include "setup/uninstall/shortcut_folder.h"
#include "setup/util/fileutil.h"

namespace setup {

namespace {

bool UserLetsDelete(const std::string& path, RunHost& host) {
  return Ask(host, QuestionKind::kDeleteSharedFile, path) == Answer::kYes;
}

void RemoveFile(const RecordedFile& file, RunHost& host, FailureLog& failures) {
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
  if (deleted.Failed()) {
    failures.Add("<File> ", file.path, deleted);
  } else {
    failures.Note("file deleted: " + file.path);
  }
}

}  // namespace

void RemoveRecordedFiles(const SlotList& files, RunHost& host, FailureLog& failures) {
  for (const std::string& entry : files.Slots()) {
    if (!entry.empty()) RemoveFile(SplitRecordedFile(entry), host, failures);
  }
}

void RemoveShortcuts(const SlotList& shortcuts, FailureLog& failures) {
  for (const std::string& path : shortcuts.Slots()) {
    if (path.empty()) continue;
    const platform::Error deleted = DeleteFileForced(path);
    if (deleted.Failed()) {
      failures.Add("<ShortCut> ", path, deleted);
    } else {
      failures.Note("shortcut deleted: " + path);
    }
    // Tried even when the shortcut stayed: it may have been gone already. Only an empty folder
    // goes, so the result tells nothing the user needs.
    if (const std::optional<std::string> folder = ProgramGroupOf(path)) {
      (void)platform::fs::RemoveFolder(*folder);
    }
  }
}

void RemoveRecordedFolders(const SlotList& folders, FailureLog& failures) {
  for (const std::string& folder : folders.Slots()) {
    if (folder.empty()) continue;
    const platform::Error removed = platform::fs::RemoveFolder(folder);
    if (removed.Failed()) {
      failures.Add("<Folder> ", folder, removed);
    } else {
      failures.Note("folder removed: " + folder);
    }
  }
}

void RemoveSetupFolder(const std::string& folder, FailureLog& failures) {
  if (folder.empty()) return;  // a record without one names nothing to remove
  platform::Error removed = platform::fs::RemoveFolder(folder);
  if (removed.Ok()) {
    failures.Note("setup folder removed: " + folder);
    return;
  }
  // Where the platform says "access denied" for a folder that still holds files, the user is to
  // read why it stayed.
  if (removed == platform::error::kAccessDenied) removed = platform::error::kDirectoryNotEmpty;
  failures.Add("<SetupFolder> ", folder, removed);
}

}  // namespace setup
