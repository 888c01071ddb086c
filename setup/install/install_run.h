#pragma once
// The working values of one install run and the lists in which it collects what the uninstall
// run is to undo. They start afresh with every run.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/error.h"
#include "setup/install/run_log.h"
#include "setup/install/script/run_macros.h"
#include "setup/install/script/uninstall_record.h"
#include "setup/install/source_check.h"
#include "setup/util/slot_list.h"

namespace setup {

struct InstallRun {
  // The folders behind the macros; `target` once the folder check has chosen it.
  MacroFolders folders;
  std::string sourceFolder;  // the setup disk's folder, with its trailing backslash
  // The sibling disk folder (DISKn\) the run has moved to; empty while it reads sourceFolder.
  std::string currentSourceFolder;
  int setupSpeed = 1;      // the pause after each folder, file and shortcut, in milliseconds
  bool overwrite = false;  // chkOverWrite was ticked: only older files are replaced

  // Every source measured so far was found and had a size the run can count. The sums are 64-bit:
  // a package of 2 GiB or more must not wrap around.
  bool sizeKnown = true;
  std::uint64_t totalBytes = 0;
  std::uint64_t copiedBytes = 0;
  // The size each planned file counts with, in the plan's order, as measured before the copy.
  std::vector<std::uint64_t> measuredSizes;
  int diskNumber = 1;
  // The disks' checksum lists, read once per folder.
  SourceChecker sourceChecker;
  // The targets of the shortcuts made, in order: the entry's icon is the first program among them.
  std::vector<std::string> shortcutTargets;
  // The script asks for a restart at the end, or files wait for one; whether it was started now.
  bool restartNeeded = false;
  // Files in use that the next restart puts in place.
  int replacedAtRestart = 0;

  // Two lines per failure, each ending in CR LF: the kind and the path, then the system's text.
  std::string failureText;
  int failureCount = 0;

  SlotList deleteFolders{kRecordFolders.capacity};
  SlotList deleteFiles{kRecordFiles.capacity};
  SlotList deleteShortcuts{kRecordShortcuts.capacity};
  SlotList deleteRegistry{kRecordRegistry.capacity};
  SlotList restoreRelates{kRecordRelates.capacity};
  // The levels above the target folder that this install (or the earlier one whose record it
  // took over) made, outermost first: the uninstall removes them when they are empty.
  std::vector<std::string> madeParents;
  // The uninstall record was written; without it nothing else of the uninstall is.
  bool recordWritten = false;

  // The run's log, where every failure is written as it happens.
  RunLog* log = nullptr;

  // `marker` such as "<Folder> " or "<File> ".
  void AddFailure(std::string_view marker, std::string_view path, platform::Error error);
  void Log(std::string_view event) const {
    if (log != nullptr) log->Write(event);
  }
  // Puts the text into the list unless it is there already; a full list cannot keep it, and
  // the uninstall would never undo it: that is a failure line of its own.
  void Record(SlotList& list, std::string_view marker, std::string_view text);
  void AddUnrecorded(std::string_view marker, std::string_view text);
};

// How a phase ended.
enum class PhaseEnd {
  kDone,            // the run goes on with the next phase
  kAbortRequested,  // the user confirmed an abort: the run ends here and does nothing more
  kDeclined,        // the user said no to what the run needed; the dialog is to be closed
  kAbortEnding,     // the phase showed why the run cannot go on; the dialog is to be closed
};

class RunHost;
struct Question;

// The run cannot go on: the notice says why, and the dialog is to be closed. What was made so
// far stays. `declined`: the run ends because of a "no", which is the user's cancel when a
// person gave it and a failure when the policy did.
PhaseEnd EndRun(RunHost& host, const Question& notice, bool declined = false);

// The second line of a failure whose entry a full uninstall list could not keep.
inline constexpr std::string_view kNotRecorded =
    "アンセットアップ情報に記録できる数を超えたため，アンセットアップでは削除・復元されません．";

}  // namespace setup
