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

// The levels above the target that the install made: the uninstall removes them when they are
// empty, after the target itself (which it always removes).
void RememberMadeParents(const std::vector<std::string>& made, const std::string& target,
                         InstallRun& run) {
  const std::string targetLevel = MapString(AddBackslash(target, "B"), kLcmapUppercase);
  for (const std::string& level : made) {
    if (MapString(level, kLcmapUppercase) == targetLevel) continue;
    run.madeParents.push_back(level);
    run.Log("folder made above the target: " + level);
  }
}

void MergeList(const ScriptReader& record, const RecordList& list, SlotList& into) {
  for (const std::string& value : ReadRecordListAsWritten(record, list)) {
    (void)into.InsertUnique(value);  // a full list drops the rest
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
  std::vector<std::string> made;
  (void)ForceFolders(AddBackslash(target, "B"), made);
  if (IsFolder(target)) {
    run.Log("folder made: " + target);
    RememberMadeParents(made, target, run);
    return PhaseEnd::kDone;
  }
  run.Log("failure: the target folder could not be made: " + target);
  (void)Ask(host, QuestionKind::kTargetNotMade, target);
  return EndRun(host, kCannotGoOnNotice);
}

void MergePreviousRecord(InstallRun& run) {
  const std::string path = RecordPathIn(run.folders.target);
  if (!fs::FileExists(path)) return;
  run.Log("earlier uninstall record taken over: " + path);
  const ScriptReader record = BindIniReader(ReadIniString, path);
  MergeList(record, kRecordFolders, run.deleteFolders);
  MergeList(record, kRecordFiles, run.deleteFiles);
  MergeList(record, kRecordShortcuts, run.deleteShortcuts);
  MergeList(record, kRecordRegistry, run.deleteRegistry);
  MergeList(record, kRecordRelates, run.restoreRelates);
  // The earlier install made them; this one found them there. The uninstall removes both.
  std::vector<std::string> parents = ReadRecordListAsWritten(record, kRecordParents);
  parents.insert(parents.end(), run.madeParents.begin(), run.madeParents.end());
  run.madeParents = std::move(parents);
}

}  // namespace setup
