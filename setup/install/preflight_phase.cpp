#include "setup/install/preflight_phase.h"

#include <cstdint>
#include <string>

#include "platform/core/text.h"
#include "platform/files/file_system.h"
#include "platform/ui/window_system.h"
#include "setup/install/script/script_reader.h"
#include "setup/util/fileutil.h"
#include "setup/util/ini_file.h"
#include "setup/util/strutil.h"

namespace setup {

namespace fs = platform::fs;
namespace mb = platform::mb;

namespace {

bool HasRoom(std::string_view folderBoxText, std::uint64_t needed) {
  std::uint64_t free = 0;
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
std::string RefusalOf(std::string_view target) {
  if (!IsFullPath(target)) {
    return "セットアップフォルダは，ドライブ名から始まるフォルダで指定してください．";
  }
  const platform::text::SjisText sjis = platform::text::ToSjis(target);
  if (!sjis.Complete()) {
    return "セットアップフォルダに使えない文字が含まれています：" + sjis.unheld;
  }
  return {};
}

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
  if (!HasRoom(folderBoxText, run.totalBytes)) {
    const int answer = host.Ask(
        "ディスクの空き容量が不足しているため，エラーになる可能性があります．\r"
        "このままセットアップを続行しますか？",
        "空き容量不足", mb::kYesNo | mb::kIconQuestion);
    if (answer != mb::kIdYes) return EndRunWithBox(host, kCannotGoOn, kStopCaption);
  }
  host.Pause(run.setupSpeed);
  return PhaseEnd::kDone;
}

PhaseEnd CheckTargetFolder(std::string_view folderBoxText, InstallRun& run, RunHost& host) {
  host.ShowStatus("フォルダをチェックしています．．．");
  if (host.ProcessMessagesAndCheckAbort()) return PhaseEnd::kAbortRequested;
  const std::string target(folderBoxText);
  if (const std::string refusal = RefusalOf(target); !refusal.empty()) {
    return EndRunWithBox(host, refusal, kStopCaption);
  }
  run.folders.target = target;
  if (FolderExists(target)) return PhaseEnd::kDone;
  const int answer = host.Ask(target + "\r\rこのフォルダは存在しません．作成してもよろしいですか？",
                              "フォルダ作成", mb::kYesNo | mb::kIconQuestion);
  if (answer != mb::kIdYes) return EndRunWithBox(host, kCannotGoOn, kStopCaption);
  // Every level, the last one too when the text has no trailing backslash; judged by the folder
  // being there afterwards.
  (void)ForceFolders(AddBackslash(target, "B"));
  if (IsFolder(target)) return PhaseEnd::kDone;
  host.Ask("セットアップフォルダの作成に失敗しました．\r\rプログラム作者へご報告ください．",
           "致命的エラー", mb::kOk | mb::kIconError);
  return EndRunWithBox(host, kCannotGoOn, kStopCaption);
}

void MergePreviousRecord(InstallRun& run) {
  const std::string path = RemoveBackslash(run.folders.target, "B") + "\\UNSETUP.INI";
  if (!fs::FileExists(path)) return;
  const ScriptReader record = BindIniReader(ReadIniString, path);
  MergeList(record, "DeleteFolder", "Folder", kDeleteFolderSlots, run.deleteFolders);
  MergeList(record, "DeleteFile", "File", kDeleteFileSlots, run.deleteFiles);
  MergeList(record, "DeleteShortCut", "File", kDeleteShortcutSlots, run.deleteShortcuts);
  MergeList(record, "DeleteRegistry", "Key", kDeleteRegistrySlots, run.deleteRegistry);
  MergeList(record, "RestoreRelate", "Key", kRestoreRelateSlots, run.restoreRelates);
}

}  // namespace setup
