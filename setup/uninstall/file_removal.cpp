#include "setup/uninstall/file_removal.h"

#include <string>

#include "platform/files/file_system.h"
#include "platform/ui/window_system.h"
#include "setup/uninstall/recorded_entries.h"
#include "setup/uninstall/shortcut_folder.h"
#include "setup/util/fileutil.h"

namespace setup {

namespace mb = platform::mb;

namespace {

bool UserLetsDelete(const std::string& path, RunHost& host) {
  const std::string question = path +
                               "\r\rこのファイルを削除してもよろしいですか？\r\r<<　注意　>>\r"
                               "DLL・OCXなどは他のプログラムでも使用される可能性があります．\r"
                               "確実に使用されないことがわかっている場合のみ削除してください．";
  return host.Ask(question, "ファイル削除の確認", mb::kYesNo | mb::kIconQuestion) == mb::kIdYes;
}

void RemoveFile(const RecordedFile& file, RunHost& host, FailureLog& failures) {
  const FileRemoval removal = RemovalOf(file);
  if (removal == FileRemoval::kKeep) return;
  if (removal == FileRemoval::kAsk && !UserLetsDelete(file.path, host)) return;
  const platform::Error deleted = DeleteFileForced(file.path);
  if (deleted.Failed()) failures.Add("<File> ", file.path, deleted);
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
    if (deleted.Failed()) failures.Add("<ShortCut> ", path, deleted);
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
    if (removed.Failed()) failures.Add("<Folder> ", folder, removed);
  }
}

void RemoveSetupFolder(const std::string& folder, FailureLog& failures) {
  if (folder.empty()) return;  // a record without one names nothing to remove
  platform::Error removed = platform::fs::RemoveFolder(folder);
  if (removed.Ok()) return;
  // Where the platform says "access denied" for a folder that still holds files, the user is to
  // read why it stayed.
  if (removed == platform::error::kAccessDenied) removed = platform::error::kDirectoryNotEmpty;
  failures.Add("<SetupFolder> ", folder, removed);
}

}  // namespace setup
