#include "setup/install/file_phase.h"

#include <cstdint>
#include <optional>

#include "platform/files/file_system.h"
#include "platform/files/lz/lz_file.h"
#include "setup/install/component_registration.h"
#include "setup/install/disk_folders.h"
#include "setup/util/fileutil.h"
#include "setup/util/strutil.h"

namespace setup {

namespace fs = platform::fs;

namespace {

// Adds the size the entry takes once installed to `sum` while every size so far was usable: a
// missing source, or one too large to count, makes the sizes unknown for the rest of the run; an
// empty file counts as 1. A compressed source counts with the length its header declares, so that
// the space check weighs what the files will take on the target, not on the disk.
std::optional<std::uint64_t> CountSize(const FileEntry& entry, InstallRun& run,
                                       std::uint64_t& sum) {
  if (!run.sizeKnown) return std::nullopt;
  const std::optional<std::uint64_t> found = fs::FileSize(entry.source);
  if (!found || !fs::IsCountableSize(*found)) {
    run.sizeKnown = false;
    return std::nullopt;
  }
  std::uint64_t size = *found;
  if (entry.compressed) {
    if (const auto declared = platform::lz::DeclaredLength(entry.source)) size = *declared;
  }
  if (size == 0) size = 1;
  sum += size;
  return size;
}

// After its copy a file counts with the size measured before the run: the same source, not
// looked up again.
void CountCopied(std::size_t index, const FileEntry& entry, InstallRun& run) {
  if (!run.sizeKnown) return;
  if (index < run.measuredSizes.size()) {
    run.copiedBytes += run.measuredSizes[index];
  } else {
    (void)CountSize(entry, run, run.copiedBytes);
  }
}

// The source as the run takes it now: below the disk folder the run has moved to, when it has.
std::string CurrentSource(const FileEntry& entry, const InstallRun& run) {
  if (run.currentSourceFolder.empty() || run.currentSourceFolder == run.sourceFolder) {
    return entry.source;
  }
  if (entry.source.rfind(run.sourceFolder, 0) != 0) return entry.source;
  return run.currentSourceFolder + entry.source.substr(run.sourceFolder.size());
}

std::string RelativeSource(const FileEntry& entry, const InstallRun& run) {
  if (entry.source.rfind(run.sourceFolder, 0) == 0) {
    return entry.source.substr(run.sourceFolder.size());
  }
  return std::string(FileNamePart(entry.source));
}

std::string Listed(const std::vector<std::string>& folders) {
  std::string text;
  for (const std::string& folder : folders) text += (text.empty() ? "" : ", ") + folder;
  return text;
}

// The next disk: a sibling DISKn folder that holds the file is taken without a word; otherwise
// the user is asked until the file is there. False when the user refuses, or when nobody can
// swap the disk and the file is nowhere.
bool ChangeDisk(const FileEntry& entry, InstallRun& run, RunHost& host) {
  const std::string standing =
      run.currentSourceFolder.empty() ? run.sourceFolder : run.currentSourceFolder;
  const std::string relative = RelativeSource(entry, run);
  const LaterDiskSearch sibling = FindOnLaterDisk(standing, relative);
  if (!sibling.folder.empty()) {
    run.currentSourceFolder = sibling.folder;
    run.diskNumber = sibling.disk;
    run.Log("disk " + std::to_string(sibling.disk) + " taken from " + sibling.folder);
    return true;
  }
  ++run.diskNumber;
  run.sourceChecker.Forget();  // the folder now holds another disk, and its list
  const std::string source = CurrentSource(entry, run);
  for (;;) {
    if (Ask(host, QuestionKind::kInsertDisk, source, {}, run.diskNumber) != Answer::kYes) break;
    if (fs::FileExists(source)) return true;
    if (host.AnswersByPolicy()) break;
  }
  std::vector<std::string> lookedIn{standing};
  lookedIn.insert(lookedIn.end(), sibling.lookedIn.begin(), sibling.lookedIn.end());
  run.Log("failure: disk " + std::to_string(run.diskNumber) + " not found: " + relative +
          " is not in " + Listed(lookedIn));
  return false;
}

// A source that its disk's checksum list shows damaged is never installed: the user may put in a
// good disk and try again, or end the run. A disk without a list installs as it always did.
bool SourceIsSound(const std::string& source, InstallRun& run, RunHost& host) {
  for (;;) {
    const SourceCheck check = run.sourceChecker.Check(source);
    switch (check.verdict) {
      case SourceVerdict::kNoList:
      case SourceVerdict::kMatches:
        return true;
      case SourceVerdict::kMalformedList:
        run.Log("checksum list not used: " + check.listPath + ": " + check.problem);
        return true;
      case SourceVerdict::kNotListed:
        run.Log("not in its disk's checksum list: " + source);
        return true;
      case SourceVerdict::kUnreadable:
        run.Log("failure: source cannot be read for its checksum: " + source + ": " +
                SystemErrorText(check.error));
        break;
      case SourceVerdict::kDamaged:
        run.Log("failure: damaged source: " + source + ": its checksum is " + check.actual +
                ", the disk's list says " + check.expected);
        break;
    }
    if (Ask(host, QuestionKind::kDamagedSource, source) != Answer::kRetry) return false;
    if (host.AnswersByPolicy()) return false;
    run.sourceChecker.Forget();  // another disk may be in the drive
  }
}

// Whether an existing destination is replaced, and why, for the log.
bool MayReplace(const std::string& source, const std::string& destination, const InstallRun& run,
                RunHost& host, std::string_view& why) {
  if (!run.overwrite) {
    const bool yes = Ask(host, QuestionKind::kReplaceFile, destination) == Answer::kYes;
    why = yes ? "replaced (answer)" : "kept (answer)";
    return yes;
  }
  // Only an older file is replaced; ages compare as the platform packs them, signed.
  const bool older = fs::FileAge(destination) < fs::FileAge(source);
  why = older ? "replaced (older)" : "kept (the installed file is as new or newer)";
  return older;
}

void ShowProgress(int k, int n, const InstallRun& run, RunHost& host) {
  int percent = k * 100 / n;
  if (run.sizeKnown) {
    percent = run.totalBytes == 0 ? 100
                                  : static_cast<int>(static_cast<double>(run.copiedBytes) /
                                                     static_cast<double>(run.totalBytes) * 100.0);
  }
  host.ShowProgress(
      percent, std::to_string(percent) + "%(" + std::to_string(k) + "/" + std::to_string(n) + ")");
}

// A component registers itself from the installed path, whether it was copied now or kept;
// a failure has been shown by the registration and is not one of the run's.
void RegisterIfAsked(const FileEntry& entry, const std::string& destination, InstallRun& run,
                     RunHost& host) {
  if (RegistersComponent(entry.options) && fs::FileExists(destination)) {
    const bool registered = RegisterComponent(host, destination);
    run.Log("component " + std::string(registered ? "registered: " : "not registered: ") +
            destination);
  }
}

bool IsBelow(const std::string& path, const std::string& folder) {
  if (folder.empty()) return false;
  const std::string prefix = MapString(RemoveBackslash(folder, "B") + "\\", kLcmapUppercase);
  return MapString(path, kLcmapUppercase).rfind(prefix, 0) == 0;
}

bool InSystemFolders(const std::string& path, const MacroFolders& folders) {
  return IsBelow(path, folders.windows) || IsBelow(path, folders.system);
}

struct FileOutcome {
  platform::Error error;
  bool recorded = false;          // the destination goes into the uninstall list
  bool aborted = false;           // the user chose to abort when the file was in use
  std::string_view what = "new";  // what became of the destination, for the log
};

// A destination that another program holds open (or a running program) refuses to be replaced.
bool InUse(platform::Error error) {
  return error == platform::error::kSharingViolation || error == platform::error::kLockViolation ||
         error == platform::error::kAccessDenied;
}

// The whole new file, beside the destination, is put in its place. One that is held open is the
// user's to free (retry), to leave for the next restart (ignore) or to end the run for (abort).
platform::Error PutInPlace(const std::string& temporary, const std::string& destination,
                           InstallRun& run, RunHost& host, FileOutcome& outcome) {
  for (;;) {
    const platform::Error placed = ReplaceForced(temporary, destination);
    if (placed.Ok() || !InUse(placed) || !fs::FileExists(destination)) return placed;
    run.Log("file in use: " + destination + ": " + SystemErrorText(placed));
    const Answer answer = Ask(host, QuestionKind::kFileInUse, destination);
    if (answer == Answer::kRetry) continue;
    if (answer != Answer::kIgnore) {
      outcome.aborted = true;
      return placed;
    }
    const platform::Error scheduled = fs::ReplaceAtRestart(temporary, destination);
    if (scheduled.Ok()) {
      outcome.what = "replaced at the next restart";
      run.restartNeeded = true;
      ++run.replacedAtRestart;
      run.Log("replacement at the next restart: " + temporary + " -> " + destination);
    }
    return scheduled;
  }
}

// The new file is copied under a name of its own in the destination's folder and put in the
// destination's place only when it is whole: a full disk or a failing source never leaves a part
// of a file, and an earlier file stays as it was until then.
platform::Error CopyInPlace(const std::string& source, const std::string& destination,
                            InstallRun& run, RunHost& host, FileOutcome& outcome) {
  std::string temporary;
  platform::Error error = CopyToFreeTemporaryName(source, destination, temporary);
  if (error.Ok()) {
    (void)fs::WriteAttributes(temporary, fs::attr::kArchive);  // a read-only source's copy too
    error = PutInPlace(temporary, destination, run, host, outcome);
  }
  // A file left for the restart stays beside its destination until then.
  if (!temporary.empty() && error.Failed()) (void)fs::DiscardFile(temporary);
  return error;
}

// Steps of one entry from the copy on: the overwrite rule, the copy, the registration.
FileOutcome InstallOne(const FileEntry& entry, const std::string& source,
                       const std::string& destination, InstallRun& run, RunHost& host) {
  FileOutcome outcome;
  bool copy = true;
  if (fs::FileExists(destination)) copy = MayReplace(source, destination, run, host, outcome.what);
  if (copy) outcome.error = CopyInPlace(source, destination, run, host, outcome);
  if (outcome.aborted) return outcome;
  // A file the user chose to keep is the user's own, and a newer one left in the Windows or
  // system folder is the system's: the uninstall must delete neither.
  const bool keptByUser = !copy && !run.overwrite;
  const bool systemFileKept = !copy && InSystemFolders(destination, run.folders);
  outcome.recorded = outcome.error.Ok() && !keptByUser && !systemFileKept;
  RegisterIfAsked(entry, destination, run, host);
  return outcome;
}

void LogFile(const std::string& source, const std::string& destination, bool expanded,
             const FileOutcome& outcome, const InstallRun& run) {
  std::string line = "file: " + source + " -> " + destination;
  if (expanded) line += " (expanded)";
  line.append(": ").append(outcome.what);
  line += outcome.error.Ok() ? ": ok" : ": failed: " + SystemErrorText(outcome.error);
  run.Log(line);
}

}  // namespace

Expansion CopyExpandFile(const std::string& source, const std::string& destination,
                         const std::string& tempFolder) {
  Expansion expansion;
  expansion.file = RemoveBackslash(tempFolder, "B") + "\\" + std::string(kExpansionFileName);
  expansion.destination = destination;
  const std::string_view name = FileNamePart(destination);
  if (name == kAutoExtName) {
    const std::string recorded = platform::lz::ExpandedPathOf(source);
    if (!recorded.empty()) {
      const std::string_view folder =
          std::string_view(destination).substr(0, destination.size() - name.size());
      expansion.destination =
          RemoveBackslash(folder, "B") + "\\" + MapString(FileNamePart(recorded), kLcmapUppercase);
    }
  }
  if (fs::FileExists(expansion.file)) (void)DeleteFileForced(expansion.file);
  expansion.result = platform::lz::ExpandFile(source, expansion.file);
  return expansion;
}

void MeasureSources(const std::vector<FileEntry>& planFiles, InstallRun& run) {
  run.measuredSizes.clear();
  for (const FileEntry& entry : planFiles) {
    const std::optional<std::uint64_t> size = CountSize(entry, run, run.totalBytes);
    if (!size) break;
    run.measuredSizes.push_back(*size);
  }
}

PhaseEnd CopyPlanFiles(const std::vector<FileEntry>& planFiles, InstallRun& run, RunHost& host) {
  host.ShowProgressFrame(true);
  const int n = static_cast<int>(planFiles.size());
  for (int k = 1; k <= n; ++k) {
    const FileEntry& entry = planFiles[static_cast<std::size_t>(k - 1)];
    // An abort confirmed during the pause after the last file (which ends the pause) ends the
    // run before it asks for a disk or expands a file.
    if (host.ProcessMessagesAndCheckAbort()) return PhaseEnd::kAbortRequested;
    std::string destination = ExpandRunMacros(entry.destination, run.folders);
    if (entry.diskChange && !ChangeDisk(entry, run, host)) {
      return EndRun(host, Question{QuestionKind::kCannotGoOnWithoutDisk}, true);
    }
    const std::string entrySource = CurrentSource(entry, run);
    if (!fs::FileExists(entrySource)) {  // not on this disk: skipped without a word
      run.Log("file skipped, not on this disk: " + entrySource);
      continue;
    }
    if (!SourceIsSound(entrySource, run, host)) {
      return EndRun(host, Question{QuestionKind::kCannotGoOn}, true);
    }
    std::string source = entrySource;
    std::optional<Expansion> expansion;
    if (entry.compressed) {
      expansion = CopyExpandFile(entrySource, destination, run.folders.temp);
      source = expansion->file;
      destination = expansion->destination;
    }
    host.ShowStatus("ファイルをコピーしています．．．\rCopying -> " + destination);
    if (host.ProcessMessagesAndCheckAbort()) {
      if (expansion) (void)DeleteFileForced(expansion->file);
      return PhaseEnd::kAbortRequested;
    }
    FileOutcome outcome;
    if (expansion && expansion->result.Failed()) {
      // A damaged or unreadable compressed file: its own reason, and nothing is installed. A
      // component already in place is registered all the same, as after any failed copy.
      outcome.error = expansion->result;
      outcome.what = "not installed";
      RegisterIfAsked(entry, destination, run, host);
    } else {
      outcome = InstallOne(entry, source, destination, run, host);
    }
    if (expansion) (void)DeleteFileForced(expansion->file);
    if (outcome.aborted) {
      run.Log("the user aborted the run: " + destination + " is in use");
      return PhaseEnd::kAbortRequested;
    }
    LogFile(entrySource, destination, expansion.has_value(), outcome, run);
    CountCopied(static_cast<std::size_t>(k - 1), entry, run);
    ShowProgress(k, n, run, host);
    if (outcome.error.Failed()) {
      run.AddFailure("<File> ", destination, outcome.error);
    } else if (outcome.recorded) {
      if (!run.deleteFiles.PutFile(destination, entry.options)) {
        run.AddUnrecorded("<File> ", destination);
      }
    }
    host.Pause(run.setupSpeed);
  }
  // An abort confirmed during the last file's pause.
  if (host.ProcessMessagesAndCheckAbort()) return PhaseEnd::kAbortRequested;
  host.ShowProgressFrame(false);
  return PhaseEnd::kDone;
}

}  // namespace setup
