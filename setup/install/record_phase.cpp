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
    return;
  }
  run.Log("uninstall record written: " + path);
}

bool EndsWithExe(std::string_view path) {
  return path.size() > 4 && MapString(path.substr(path.size() - 4), kLcmapUppercase) == ".EXE";
}

// The first installed program a shortcut points at; the uninstaller when there is none.
std::string EntryIcon(const InstallRun& run, const std::string& uninstaller) {
  for (const std::string& target : run.shortcutTargets) {
    if (EndsWithExe(target) && fs::FileExists(target)) return target;
  }
  return uninstaller;
}

// What the recorded files take on the disk now, in KiB rounded up: the files of an earlier
// install into the same folder count too, since one uninstall removes them all.
std::uint32_t InstalledKilobytes(const InstallRun& run) {
  std::uint64_t bytes = 0;
  for (const std::string& slot : run.deleteFiles.Slots()) {
    if (slot.empty()) continue;
    fs::FileSearch search{std::string(FileEntryPath(slot))};
    if (search.Found() && fs::IsCountableSize(search.Current().size)) {
      bytes += search.Current().size;
    }
  }
  const std::uint64_t kilobytes = (bytes + 1023) / 1024;
  return kilobytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(kilobytes);
}

struct EntryValue {
  std::string name;
  std::string text;
  std::uint32_t number = 0;
  bool isNumber = false;
};

// The values of the system's list of programs. The names are the system's own.
std::vector<EntryValue> EntryValues(const RecordRequest& request, const InstallRun& run) {
  const std::string uninstaller = InFolder(run.folders.windows, kUninstallerName);
  // Both paths quoted: an unquoted program path with a blank in it would let the system start
  // another program ("C:\Program.exe") in its place.
  const std::string command =
      "\"" + uninstaller + "\" \"" + RecordPathIn(request.targetFolder) + "\"";
  std::vector<EntryValue> values = {
      {"DisplayName", request.entryName},
      {"UninstallString", command},
      {"QuietUninstallString", command + " " + std::string(kSilentSwitch)},
      {"DisplayIcon", EntryIcon(run, uninstaller)},
      {"InstallLocation", AddBackslash(request.targetFolder, "B")},
      {"EstimatedSize", {}, InstalledKilobytes(run), true},
      {"NoModify", {}, 1, true},
      {"NoRepair", {}, 1, true},
  };
  if (!request.version.empty()) values.push_back({"DisplayVersion", request.version});
  if (!request.publisher.empty()) values.push_back({"Publisher", request.publisher});
  return values;
}

void WriteSystemEntry(const RecordRequest& request, InstallRun& run,
                      const std::string& uninstallKey) {
  registry::Key key;
  platform::Error written = registry::Key::Create(registry::Root::kLocalMachine, uninstallKey, key);
  for (const EntryValue& value : EntryValues(request, run)) {
    if (written.Failed()) break;
    written = value.isNumber ? key.SetDword(value.name, value.number)
                             : key.SetString(value.name, value.text);
    if (written.Ok()) {
      run.Log("uninstall entry value: " + value.name + " = " +
              (value.isNumber ? std::to_string(value.number) : value.text));
    }
  }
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
