#include "setup/uninstall/uninstall_run.h"

#include <string>
#include <utility>

#include "platform/files/file_system.h"
#include "platform/files/private_profile.h"
#include "platform/system/machine.h"
#include "setup/install/script/script_reader.h"
#include "setup/install/script/uninstall_record.h"
#include "setup/uninstall/association_restore.h"
#include "setup/uninstall/failure_log.h"
#include "setup/uninstall/file_removal.h"
#include "setup/uninstall/recorded_entries.h"
#include "setup/uninstall/registry_removal.h"
#include "setup/uninstall/uninstall_tables.h"
#include "setup/util/strutil.h"

namespace setup {

namespace {

constexpr std::string_view kCompleted = "アンセットアップを完了しました．";
constexpr std::string_view kCompletedAtRestart =
    "Windowsの再起動のときにアンセットアップを完了します．";
constexpr std::string_view kUnfinished = "アンセットアップは完了していません．";

std::string ReadProgramId(const ScriptReader& record) {
  return ReadOr(record, kRecordProgramIdSection, kRecordProgramIdKey,
                record(kRecordSetupFolderSection, "ProgramID"));
}

// Other programs installed this way keep their sections, and the file stays.
void ForgetInstalledProgram(const std::string& programId, const std::string& windowsFolder,
                            const FailureLog& failures) {
  if (programId.empty()) return;
  const std::string file = RemoveBackslash(windowsFolder, "B") + "\\KAEDE07.INI";
  // A stale section harms nothing: it is not reported.
  if (platform::profile::RemoveSection(programId, file).Ok()) {
    failures.Note("section removed from " + file + ": " + programId);
  }
}

// No folder to be removed may be the current one: the platform keeps that one open. When the
// temporary folder cannot be made current the run still goes on; the user hears of it at the end.
void LeaveFoldersToRemove(const std::string& tempFolder, FailureLog& failures) {
  const platform::Error set = platform::fs::SetCurrentFolder(tempFolder);
  if (set.Failed()) failures.Add("<CurrentFolder> ", tempFolder, set);
}

// Where the record lies: as the command line named it, or in the setup folder when it named no
// folder (a relative name would now mean the temporary folder). Empty when neither is known.
std::string OriginalRecordPath(const UninstallRequest& request, const std::string& setupFolder) {
  if (request.recordPath.find_last_of("\\:") != std::string::npos) return request.recordPath;
  return setupFolder.empty() ? std::string() : RecordPathIn(setupFolder);
}

// What stays, in the record's own shape, so that the same command finishes the uninstall once
// the files are free: the files, shortcuts and folders that stayed (folders outer ones first, as
// the install records them), the record itself among the files (the run deleted it as one of
// them), the setup folder with its made parents, the program's ID and the system's entry. The
// registry keys and associations were dealt with and are not kept.
RecordContents WhatStays(const ScriptReader& record, const std::string& programId,
                         const std::string& recordPath, const Leftovers& left) {
  RecordContents contents;
  contents.unsetupTitle = record("Title", "UnSetup");
  contents.setupFolder = record(kRecordSetupFolderSection, kRecordSetupFolderKey);
  contents.parents = ReadRecordListAsWritten(record, kRecordParents);
  contents.programId = programId;
  for (const std::string& file : left.files) (void)contents.files.InsertUnique(file);
  (void)contents.files.PutFile(recordPath, "");  // the files of one install never fill the list
  for (const std::string& shortcut : left.shortcuts)
    (void)contents.shortcuts.InsertUnique(shortcut);
  for (auto folder = left.folders.rbegin(); folder != left.folders.rend(); ++folder) {
    (void)contents.folders.InsertUnique(*folder);
  }
  contents.uninstallKey = record(kRecordEntrySection, kRecordEntryKey);
  contents.programBits = RecordedProgramBits(record);
  return contents;
}

void KeepRecordForLater(const ScriptReader& record, const std::string& recordPath,
                        const std::string& programId, const Leftovers& left, FailureLog& failures) {
  if (recordPath.empty()) {
    failures.Note("no place to write the uninstall record back: it names no setup folder");
    return;
  }
  const std::string folder = recordPath.substr(0, recordPath.find_last_of("\\:") + 1);
  const platform::Error written =
      WriteRecordFile(folder, ComposeRecord(WhatStays(record, programId, recordPath, left)));
  if (written.Failed()) {
    failures.Add("<SetupFile> ", recordPath, written);
  } else {
    failures.Note("uninstall record written back with what stays: " + recordPath);
  }
}

void OfferFailures(const FailureLog& failures, RunHost& host) {
  if (failures.count == 0) return;
  host.ShowStatus("一部の処理に失敗しました．");
  (void)host.ProcessMessagesAndCheckAbort();  // only a repaint: the uninstall has no abort
  if (Ask(host, QuestionKind::kShowUninstallFailures) == Answer::kYes) {
    host.ShowFailuresAndWait("削除処理失敗　詳細表示", failures.Lines(), kStartUninstallCaption);
  }
}

void ShowEnd(RunHost& host, std::string_view status, QuestionKind notice,
             std::string subject = {}) {
  host.ShowStatus(status);
  (void)host.ProcessMessagesAndCheckAbort();
  (void)Ask(host, notice, std::move(subject));
}

void RemoveRecordedKeys(const SlotList& keys, const FailureLog& failures) {
  for (const RemovedKey& key : DeleteRecordedKeys(keys)) {
    failures.Note("registry key " + std::string(KeyRemovalName(key.removal)) + ": " + key.entry);
  }
}

void GiveBackAssociations(const SlotList& relates, const FailureLog& failures) {
  for (const RestoredRelate& relate : RestoreAssociations(relates)) {
    failures.Note("association " + std::string(RelateRestoreName(relate.restore)) + ": " +
                  relate.entry);
  }
}

// A record of the other width names its registry keys in that width's view and its system files
// in that width's system folder: this program would delete the wrong ones (another program's
// file of the same name in its own system folder) and report keys it never saw as deleted. It
// leaves the record to the uninstaller that can read it and changes nothing.
bool RefusesOtherWidth(const ScriptReader& record, const UninstallRequest& request, RunHost& host) {
  const int recorded = RecordedProgramBits(record);
  if (recorded == 0 || recorded == platform::machine::ProgramBits()) return false;
  const std::string uninstaller = RemoveBackslash(request.windowsFolder, "B") + "\\" +
                                  std::string(UninstallerFileName(recorded));
  host.Log().Write("uninstall record written by a " + std::to_string(recorded) +
                   "-bit setup program; nothing changed: it is for " + uninstaller);
  host.ShowStatus(kUnfinished);
  (void)Ask(host, Question(QuestionKind::kRecordOfOtherWidth, uninstaller, {}, recorded));
  return true;
}

}  // namespace

UninstallOutcome RunUninstall(const UninstallRequest& request, RunHost& host) {
  const ScriptReader record = ScriptFileReader(request.recordFile);
  host.Log().Write("uninstall run started: record " + request.recordFile);
  UninstallOutcome outcome;
  outcome.programId = ReadProgramId(record);
  if (RefusesOtherWidth(record, request, host)) {
    outcome.refused = true;
    return outcome;
  }

  const UninstallTables tables =
      ReadUninstallTables(record, request.windowsFolder, request.systemFolder);
  FailureLog failures;
  failures.log = &host.Log();
  LeaveFoldersToRemove(request.tempFolder, failures);
  const std::string setupFolder = record(kRecordSetupFolderSection, kRecordSetupFolderKey);

  Leftovers left;
  RemoveRecordedFiles(tables.files, host, failures, left);
  RemoveShortcuts(tables.shortcuts, failures, left);
  RemoveRecordedFolders(tables.folders, failures, left);
  RemoveRecordedKeys(tables.registry, failures);
  GiveBackAssociations(tables.relates, failures);
  RemoveSetupFolder(setupFolder, failures, left);
  RemoveMadeParents(MadeParentsToRemove(setupFolder, ReadRecordList(record, kRecordParents)),
                    failures, left);

  // The entry and the section point at the record: they go only with what the record lists.
  outcome.unfinished = left.restartRefused;
  outcome.restartNeeded = !left.atRestart.empty();
  const std::string entryKey = record(kRecordEntrySection, kRecordEntryKey);
  const std::string recordPath = OriginalRecordPath(request, setupFolder);
  if (outcome.unfinished) {
    KeepRecordForLater(record, recordPath, outcome.programId, left, failures);
    failures.Note("uninstall entry kept: " + entryKey);
  } else {
    failures.Note("uninstall entry " + std::string(KeyRemovalName(DeleteUninstallEntry(entryKey))) +
                  ": " + entryKey);
    ForgetInstalledProgram(outcome.programId, request.windowsFolder, failures);
  }

  failures.Note("phase: completion, " + std::to_string(failures.count) + " failures");
  OfferFailures(failures, host);
  if (outcome.unfinished) {
    ShowEnd(host, kUnfinished, QuestionKind::kUninstallUnfinished, recordPath);
  } else if (outcome.restartNeeded) {
    ShowEnd(host, kCompletedAtRestart, QuestionKind::kRestartFinishesUninstall);
  } else {
    ShowEnd(host, kCompleted, QuestionKind::kUninstallCompleted);
  }
  outcome.failureCount = failures.count;
  outcome.failureText = failures.text;
  return outcome;
}

UninstallOutcome RunForGoneRecord(const std::string& recordPath, RunHost& host) {
  host.Log().Write("uninstall record not found: " + recordPath + " (nothing left to uninstall)");
  (void)Ask(host, QuestionKind::kAlreadyUninstalled, recordPath);
  for (const ListedEntry& entry : EntriesNamingRecord(recordPath)) {
    if (Ask(host, QuestionKind::kRemoveStaleEntry, entry.displayName) != Answer::kYes) {
      host.Log().Write("uninstall entry kept: " + entry.key);
    } else if (DeleteListedEntry(entry)) {
      host.Log().Write("uninstall entry deleted: " + entry.key);
    } else {
      host.Log().Write("uninstall entry could not be deleted: " + entry.key);
    }
  }
  return UninstallOutcome{};
}

RunResult UninstallOutcome::Result() const {
  RunResult result;
  result.failureCount = failureCount;
  result.restartNeeded = restartNeeded;
  result.endedEarly = refused;
  return result;
}

}  // namespace setup
