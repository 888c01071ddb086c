#include "setup/install/preflight_phase.h"

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/text.h"
#include "platform/files/file_system.h"
#include "setup/install/script/script_reader.h"
#include "setup/util/fileutil.h"
#include "setup/util/ini_file.h"
#include "setup/util/strutil.h"

namespace setup {

namespace fs = platform::fs;

namespace {

bool HasRoom(std::string_view folderBoxText, std::uint64_t needed, std::uint64_t& free) {
  return fs::FreeBytes(LeftPart(folderBoxText, 3), free).Ok() && free > needed;
}

// "C:\..." or "\\server\share\...": a folder that does not depend on the current drive or folder.
bool IsFullPath(std::string_view path) {
  const bool drive = path.size() >= 3 &&
                     ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                     path[1] == ':' && path[2] == '\\';
  return drive || (path.size() > 2 && path.substr(0, 2) == "\\\\");
}

// Why the folder cannot be the target, or nothing.
std::optional<Question> RefusalOf(std::string_view target) {
  if (!IsFullPath(target)) return Question{QuestionKind::kTargetNotFullPath, std::string(target)};
  const platform::text::SjisText sjis = platform::text::ToSjis(target);
  if (!sjis.Complete()) return Question{QuestionKind::kTargetUnheldCharacters, sjis.unheld};
  return std::nullopt;
}

const Question kCannotGoOnNotice{QuestionKind::kCannotGoOn};

void MergeList(const ScriptReader& record, std::string_view section, std::string_view key, int last,
               SlotList& list) {
  for (const std::string& value : ReadNumbered(record, section, key, KeyRange{1, last})) {
    (void)list.InsertUnique(value);  // a full list drops the rest
  }
}

}  // namespace

PhaseEnd CheckDiskSpace(std::string_view folderBoxText, InstallRun& run, RunHost& host) {
  if (!run.sizeKnown) return PhaseEnd::kDone;
  host.ShowStatus("ディスクの空き容量をチェックしています．．．");
  (void)host.ProcessMessagesAndCheckAbort();  // the folder check is the next abort point
  if (std::uint64_t free = 0; !HasRoom(folderBoxText, run.totalBytes, free)) {
    run.Log("free space on " + std::string(LeftPart(folderBoxText, 3)) + ": " +
            std::to_string(free) + " bytes, the files take " + std::to_string(run.totalBytes));
    if (Ask(host, QuestionKind::kContinueWithLowSpace, std::string(folderBoxText)) !=
        Answer::kYes) {
      return EndRun(host, kCannotGoOnNotice, true);
    }
  }
  host.Pause(run.setupSpeed);
  return PhaseEnd::kDone;
}

PhaseEnd CheckTargetFolder(std::string_view folderBoxText, InstallRun& run, RunHost& host) {
  host.ShowStatus("フォルダをチェックしています．．．");
  if (host.ProcessMessagesAndCheckAbort()) return PhaseEnd::kAbortRequested;
  const std::string target(folderBoxText);
  if (const std::optional<Question> refusal = RefusalOf(target)) return EndRun(host, *refusal);
  run.folders.target = target;
  if (FolderExists(target)) {
    run.Log("target folder: " + target + " (exists)");
    return PhaseEnd::kDone;
  }
  if (Ask(host, QuestionKind::kCreateTargetFolder, target) != Answer::kYes) {
    return EndRun(host, kCannotGoOnNotice, true);
  }
  // Every level, the last one too when the text has no trailing backslash; judged by the folder
  // being there afterwards.
  (void)ForceFolders(AddBackslash(target, "B"));
  if (IsFolder(target)) {
    run.Log("folder made: " + target);
    return PhaseEnd::kDone;
  }
  run.Log("failure: the target folder could not be made: " + target);
  (void)Ask(host, QuestionKind::kTargetNotMade, target);
  return EndRun(host, kCannotGoOnNotice);
}

void MergePreviousRecord(InstallRun& run) {
  const std::string path = RemoveBackslash(run.folders.target, "B") + "\\UNSETUP.INI";
  if (!fs::FileExists(path)) return;
  run.Log("earlier uninstall record taken over: " + path);
  const ScriptReader record = BindIniReader(ReadIniString, path);
  MergeList(record, "DeleteFolder", "Folder", kDeleteFolderSlots, run.deleteFolders);
  MergeList(record, "DeleteFile", "File", kDeleteFileSlots, run.deleteFiles);
  MergeList(record, "DeleteShortCut", "File", kDeleteShortcutSlots, run.deleteShortcuts);
  MergeList(record, "DeleteRegistry", "Key", kDeleteRegistrySlots, run.deleteRegistry);
  MergeList(record, "RestoreRelate", "Key", kRestoreRelateSlots, run.restoreRelates);
}

}  // namespace setup
