#include "setup/install/unattended_policy.h"

namespace setup {

Answer PolicyAnswer(QuestionKind kind) {
  switch (kind) {
    case QuestionKind::kCreateTargetFolder:
    case QuestionKind::kMakeAssociation:
    // An entry that can only fail when used is of no use to anybody.
    case QuestionKind::kRemoveStaleEntry:
      return Answer::kYes;
    // Nobody can close the program that holds the file: it is replaced at the next restart, and
    // the exit code says that one is needed.
    case QuestionKind::kFileInUse:
      return Answer::kIgnore;
    // Nobody can put in another disk: a damaged file is never installed.
    case QuestionKind::kDamagedSource:
      return Answer::kAbort;
    // The disk change: the file is looked for once more where the run stands; nobody can swap.
    case QuestionKind::kInsertDisk:
      return Answer::kYes;
    // Nothing has changed yet: a full disk half-way through is worse than no install.
    case QuestionKind::kContinueWithLowSpace:
    // Only reached with automatic overwrite off, which an unattended run never has.
    case QuestionKind::kReplaceFile:
    // The failures are in the log and in the exit code.
    case QuestionKind::kShowInstallFailures:
    case QuestionKind::kShowUninstallFailures:
    // Never by itself: the exit code says that a restart is needed.
    case QuestionKind::kRestartNow:
    // Nobody is there to use it.
    case QuestionKind::kStartInstalledProgram:
    // A DLL or OCX that other programs may use stays.
    case QuestionKind::kDeleteSharedFile:
      return Answer::kNo;
    default:
      return Answer::kYes;  // a notice
  }
}

}  // namespace setup
