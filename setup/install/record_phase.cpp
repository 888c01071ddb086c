#include "setup/install/record_phase.h"

#include "platform/files/file_system.h"
#include "platform/files/profile_document.h"
#include "platform/files/whole_file.h"
#include "platform/system/machine.h"
#include "platform/system/registry.h"
#include "setup/install/script/script_reader.h"
#include "setup/util/fileutil.h"
#include "setup/util/ini_file.h"
#include "setup/util/strutil.h"

namespace setup {

namespace {

namespace fs = platform::fs;
namespace registry = platform::registry;

constexpr std::string_view kStagedUninstaller = "UNKAEDE.$$$";
constexpr std::string_view kRecordBeingWritten = "UNSETUP.$$$";

std::string InFolder(const std::string& folder, std::string_view name) {
  return RemoveBackslash(folder, "B") + "\\" + std::string(name);
}

std::string StagedUninstaller(const InstallRun& run) {
  return InFolder(run.folders.temp, kStagedUninstaller);
}

// The uninstaller copy is replaced only by a newer program.
void CopyUninstaller(InstallRun& run) {
  const std::string staged = StagedUninstaller(run);
  const std::string target = InFolder(run.folders.windows, kUninstallerName);
  if (!fs::FileExists(staged)) {
    run.AddFailure("<SetupFile> ", target, platform::error::kFileNotFound);
    return;
  }
  if (fs::FileAge(staged) > fs::FileAge(target)) {
    if (const platform::Error copied = CopyFileForced(staged, target); copied.Failed()) {
      run.AddFailure("<SetupFile> ", target, copied);
    }
  }
  (void)DeleteFileForced(staged);
}

void WriteNumbered(platform::profile::Document& record, std::string_view section,
                   std::string_view keyWord, const SlotList& list) {
  int number = 0;
  for (const std::string& slot : list.Slots()) {
    if (!slot.empty()) record.SetValue(section, NumberedKey(keyWord, ++number), slot);
  }
}

struct RecordText {
  platform::profile::Document document;
  bool held = true;  // every text could be written unaltered
  void Set(std::string_view section, std::string_view key, std::string_view value) {
    if (!document.CanHold(value)) held = false;
    document.SetValue(section, key, value);
  }
};

RecordText ComposeRecord(const RecordRequest& request, const InstallRun& run,
                         const std::string& uninstallKey) {
  RecordText record;
  record.Set("Information", "Message1", "Kaede Installer UnSetup(UnInstall) Initialize File");
  record.Set("Information", "Message2", "！！！　警告　！！！");
  record.Set("Information", "Message3",
             "このファイルをエディタなどで書き換えたり，削除しないでください．");
  record.Set("Information", "Message4", "書き換えた場合，アンセットアップ動作の保証はできません．");
  record.Set("Title", "UnSetup", request.unsetupTitle);
  record.Set("SetupFolder", "Folder", request.targetFolder);
  record.Set("ProgramID", "ID", request.programId);
  for (const SlotList* list : {&run.deleteFolders, &run.deleteFiles, &run.deleteShortcuts,
                               &run.deleteRegistry, &run.restoreRelates}) {
    for (const std::string& slot : list->Slots()) {
      if (!slot.empty() && !record.document.CanHold(slot)) record.held = false;
    }
  }
  WriteNumbered(record.document, "DeleteFolder", "Folder", run.deleteFolders);
  WriteNumbered(record.document, "DeleteFile", "File", run.deleteFiles);
  WriteNumbered(record.document, "DeleteShortCut", "File", run.deleteShortcuts);
  WriteNumbered(record.document, "DeleteRegistry", "Key", run.deleteRegistry);
  WriteNumbered(record.document, "RestoreRelate", "Key", run.restoreRelates);
  record.Set("UnSetupRegistryKey", "Key", uninstallKey);
  return record;
}

// The record is written beside the old one and put in its place in one step: a crash or a full
// disk on the way never leaves the installation without a record.
void WriteRecord(const RecordRequest& request, InstallRun& run, const std::string& uninstallKey) {
  const std::string path = RecordPathIn(request.targetFolder);
  if (!run.deleteFiles.PutFile(path, "")) run.AddUnrecorded("<SetupFile> ", path);
  const RecordText record = ComposeRecord(request, run, uninstallKey);
  if (!record.held) {
    run.AddFailure("<SetupFile> ", path, platform::error::kNoUnicodeTranslation);
    return;
  }
  const std::string temporary = InFolder(request.targetFolder, kRecordBeingWritten);
  platform::Error written = fs::WriteAll(temporary, record.document.Bytes());
  if (written.Ok()) {
    (void)fs::WriteAttributes(path, fs::attr::kArchive);  // a read-only record is replaced too
    written = fs::ReplaceOneFile(temporary, path);
  }
  if (written.Failed()) {
    (void)DeleteFileForced(temporary);
    run.AddFailure("<SetupFile> ", path, written);
  }
}

void WriteSystemEntry(const RecordRequest& request, InstallRun& run,
                      const std::string& uninstallKey) {
  const std::string uninstaller = InFolder(run.folders.windows, kUninstallerName);
  // Both paths quoted: an unquoted program path with a blank in it would let the system start
  // another program ("C:\Program.exe") in its place.
  const std::string command =
      "\"" + uninstaller + "\" \"" + RecordPathIn(request.targetFolder) + "\"";
  registry::Key key;
  platform::Error written = registry::Key::Create(registry::Root::kLocalMachine, uninstallKey, key);
  if (written.Ok()) written = key.SetString("DisplayName", request.entryName);
  if (written.Ok()) written = key.SetString("UninstallString", command);
  if (written.Failed())
    run.AddFailure("<Registry> ", "HKEY_LOCAL_MACHINE\\" + uninstallKey, written);
}

}  // namespace

std::string RecordPathIn(const std::string& targetFolder) {
  return InFolder(targetFolder, kRecordName);
}

void StageUninstaller(InstallRun& run) {
  const std::string staged = StagedUninstaller(run);
  (void)DeleteFileForced(staged);
  (void)CopyFileForced(platform::machine::ProgramPath(), staged);
}

void DiscardStagedUninstaller(const InstallRun& run) {
  (void)DeleteFileForced(StagedUninstaller(run));
}

PhaseEnd WriteUninstallInformation(const RecordRequest& request, InstallRun& run, RunHost& host) {
  host.ShowStatus("アンセットアップ情報を作成しています．．．");
  (void)host.ProcessMessagesAndCheckAbort();  // a repaint only: the run is past its aborts
  CopyUninstaller(run);
  if (!request.programId.empty()) {
    (void)WriteIniString(request.programId, "Folder", request.targetFolder,
                         InFolder(run.folders.windows, "KAEDE07.INI"));
  }
  for (const std::string& key : request.deleteKeys) {
    run.Record(run.deleteRegistry, "<Registry> ", key);
  }
  const std::string uninstallKey = std::string(kUninstallKeyPrefix) + request.entryName;
  WriteRecord(request, run, uninstallKey);
  WriteSystemEntry(request, run, uninstallKey);
  return PhaseEnd::kDone;
}

}  // namespace setup
