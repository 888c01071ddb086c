#include "setup/uninstall/uninstall_run.h"

#include "platform/files/file_system.h"
#include "platform/files/private_profile.h"
#include "setup/install/script/script_reader.h"
#include "setup/uninstall/association_restore.h"
#include "setup/uninstall/failure_log.h"
#include "setup/uninstall/file_removal.h"
#include "setup/uninstall/registry_removal.h"
#include "setup/uninstall/uninstall_tables.h"
#include "setup/util/strutil.h"

namespace setup {

namespace {

constexpr std::string_view kCompleted = "アンセットアップを完了しました．";

std::string ReadProgramId(const ScriptReader& record) {
  return ReadOr(record, "ProgramID", "ID", record("SetupFolder", "ProgramID"));
}

// Other programs installed this way keep their sections, and the file stays.
void ForgetInstalledProgram(const std::string& programId, const std::string& windowsFolder) {
  if (programId.empty()) return;
  const std::string file = RemoveBackslash(windowsFolder, "B") + "\\KAEDE07.INI";
  (void)platform::profile::RemoveSection(programId, file);  // a stale section harms nothing
}

// No folder to be removed may be the current one: the platform keeps that one open. When the
// temporary folder cannot be made current the run still goes on; the user hears of it at the end.
void LeaveFoldersToRemove(const std::string& tempFolder, FailureLog& failures) {
  const platform::Error set = platform::fs::SetCurrentFolder(tempFolder);
  if (set.Failed()) failures.Add("<CurrentFolder> ", tempFolder, set);
}

void OfferFailures(const FailureLog& failures, RunHost& host) {
  if (failures.count == 0) return;
  host.ShowStatus("一部の処理に失敗しました．");
  (void)host.ProcessMessagesAndCheckAbort();  // only a repaint: the uninstall has no abort
  if (Ask(host, QuestionKind::kShowUninstallFailures) == Answer::kYes) {
    host.ShowFailuresAndWait("削除処理失敗　詳細表示", failures.Lines(), kStartUninstallCaption);
  }
}

void ShowCompletion(RunHost& host) {
  host.ShowStatus(kCompleted);
  (void)host.ProcessMessagesAndCheckAbort();
  (void)Ask(host, QuestionKind::kUninstallCompleted);
}

}  // namespace

UninstallOutcome RunUninstall(const UninstallRequest& request, RunHost& host) {
  const ScriptReader record = ScriptFileReader(request.recordFile);
  host.Log().Write("uninstall run started: record " + request.recordFile);
  UninstallOutcome outcome;
  outcome.programId = ReadProgramId(record);
  ForgetInstalledProgram(outcome.programId, request.windowsFolder);

  const UninstallTables tables =
      ReadUninstallTables(record, request.windowsFolder, request.systemFolder);
  FailureLog failures;
  failures.log = &host.Log();
  LeaveFoldersToRemove(request.tempFolder, failures);
  const std::string setupFolder = record("SetupFolder", "Folder");

  RemoveRecordedFiles(tables.files, host, failures);
  RemoveShortcuts(tables.shortcuts, failures);
  RemoveRecordedFolders(tables.folders, failures);
  DeleteRecordedKeys(tables.registry);
  for (const std::string& key : tables.registry.Slots()) {
    if (!key.empty()) failures.Note("registry key deleted: " + key);
  }
  RestoreAssociations(tables.relates);
  for (const std::string& relate : tables.relates.Slots()) {
    if (!relate.empty()) failures.Note("association given back: " + relate);
  }
  DeleteUninstallEntry(record("UnSetupRegistryKey", "Key"));
  failures.Note("uninstall entry deleted: " + record("UnSetupRegistryKey", "Key"));
  RemoveSetupFolder(setupFolder, failures);

  failures.Note("phase: completion, " + std::to_string(failures.count) + " failures");
  OfferFailures(failures, host);
  ShowCompletion(host);
  outcome.failureCount = failures.count;
  outcome.failureText = failures.text;
  return outcome;
}

RunResult UninstallOutcome::Result() const {
  RunResult result;
  result.failureCount = failureCount;
  return result;
}

}  // namespace setup
