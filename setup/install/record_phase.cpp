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

std::string InFolder(const std::string& folder, std::string_view name) {
  return RemoveBackslash(folder, "B") + "\\" + std::string(name);
}

std::string StagedUninstaller(const InstallRun& run) {
  return InFolder(run.folders.temp, StagedUninstallerFileName(platform::machine::ProgramBits()));
}

std::string UninstallerPath(const InstallRun& run) {
  return InFolder(run.folders.windows, UninstallerFileName(platform::machine::ProgramBits()));
}

// The uninstaller copy of this program's width is replaced only by a newer program.
void CopyUninstaller(InstallRun& run) {
  const std::string staged = StagedUninstaller(run);
  const std::string target = UninstallerPath(run);
  if (!fs::FileExists(staged)) {
    run.AddFailure("<SetupFile> ", target, platform::error::kFileNotFound);
    return;
  }
  if (fs::FileAge(staged) > fs::FileAge(target)) {
    // Whole or not at all: a part of a program would be started by every uninstall.
    if (const platform::Error copied = CopyFileWhole(staged, target); copied.Failed()) {
      run.AddFailure("<SetupFile> ", target, copied);
    }
  }
  (void)DeleteFileForced(staged);
}

RecordContents ContentsOf(const RecordRequest& request, const InstallRun& run,
                          const std::string& uninstallKey) {
  RecordContents contents;
  contents.unsetupTitle = request.unsetupTitle;
  contents.setupFolder = request.targetFolder;
  contents.parents = run.madeParents;
  contents.programId = request.programId;
  contents.folders = run.deleteFolders;
  contents.files = run.deleteFiles;
  contents.shortcuts = run.deleteShortcuts;
  contents.registry = run.deleteRegistry;
  contents.relates = run.restoreRelates;
  contents.uninstallKey = uninstallKey;
  contents.programBits = platform::machine::ProgramBits();
  return contents;
}

// The record comes first: the installed-programs line and the system's entry point at it, and
// an entry whose record is missing could only fail when the user chooses it.
bool WriteRecord(const RecordRequest& request, InstallRun& run, const std::string& uninstallKey) {
  const std::string path = RecordPathIn(request.targetFolder);
  if (!run.deleteFiles.PutFile(path, "")) run.AddUnrecorded("<SetupFile> ", path);
  const platform::Error written =
      WriteRecordFile(request.targetFolder, ComposeRecord(ContentsOf(request, run, uninstallKey)));
  if (written.Failed()) {
    run.AddFailure("<SetupFile> ", path, written);
    return false;
  }
  run.Log("uninstall record written: " + path);
  return true;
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
  const std::string uninstaller = UninstallerPath(run);
  // Both paths quoted: an unquoted program path with a blank in it would let the system start
  // another program ("C:\Program.exe") in its place.
  const std::string command =
      "\"" + uninstaller + "\" \"" + RecordPathIn(request.targetFolder) + "\"";
  std::vector<EntryValue> values = {
      {kEntryDisplayName, request.entryName},
      {kEntryUninstallString, command},
      {kEntryQuietUninstallString, command + " " + std::string(kSilentSwitch)},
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

void StageUninstaller(InstallRun& run) {
  const std::string staged = StagedUninstaller(run);
  (void)DeleteFileForced(staged);
  // A copy that failed half-way (a full disk) is no uninstaller: none is better than a part.
  if (CopyFileForced(platform::machine::ProgramPath(), staged).Failed()) {
    (void)DeleteFileForced(staged);
  }
}

void DiscardStagedUninstaller(const InstallRun& run) {
  (void)DeleteFileForced(StagedUninstaller(run));
}

PhaseEnd WriteUninstallInformation(const RecordRequest& request, InstallRun& run, RunHost& host) {
  host.ShowStatus("アンセットアップ情報を作成しています．．．");
  (void)host.ProcessMessagesAndCheckAbort();  // a repaint only: the run is past its aborts
  CopyUninstaller(run);
  for (const std::string& key : request.deleteKeys) {
    run.Record(run.deleteRegistry, "<Registry> ", key);
  }
  const std::string uninstallKey = std::string(kUninstallListKey) + request.entryName;
  run.recordWritten = WriteRecord(request, run, uninstallKey);
  if (!run.recordWritten) {
    run.Log("no uninstall entry and no line in KAEDE07.INI: the record could not be written");
    return PhaseEnd::kDone;
  }
  if (!request.programId.empty()) {
    (void)WriteIniString(request.programId, "Folder", request.targetFolder,
                         InFolder(run.folders.windows, "KAEDE07.INI"));
  }
  WriteSystemEntry(request, run, uninstallKey);
  return PhaseEnd::kDone;
}

}  // namespace setup
