#pragma once
// What a run asks its host: a kind of question and its subject, never a text. The dialog turns a
// kind into its box (setup/shell/question_boxes.h); an unattended host answers by the policy of
// unattended_policy.h. Notices (the boxes with one button) are questions whose answer is ignored.

#include <string>
#include <string_view>
#include <utility>

namespace setup {

enum class QuestionKind {
  // Install, before the first change to the machine.
  kContinueWithLowSpace,    // subject: the target folder; no ends the run
  kCreateTargetFolder,      // subject: the target folder
  kTargetNotFullPath,       // notice: the folder does not start with a drive; the run ends
  kTargetUnheldCharacters,  // notice: subject holds the characters Shift-JIS cannot hold
  kTargetNotMade,           // notice: the target folder could not be made
  kCannotGoOn,              // notice: the run ends here (after a refusal or a "no")
  kCannotGoOnWithoutDisk,   // notice: the run ends for want of the next disk
  // Install, the files.
  kInsertDisk,             // number: the disk asked for; subject: the file looked for
  kReplaceFile,            // subject: the destination that exists already
  kComponentNotLoaded,     // notice; subject: the installed file
  kComponentHasNoEntry,    // notice; subject: the installed file
  kComponentEntryFailed,   // notice; subject: the installed file
  kMakeAssociation,        // subject: the extension; detail: the program
  kShowInstallFailures,    // whether to list the failures before the completion
  kInstallCompleted,       // notice
  kRestartNow,             // the system's own restart question
  kRestartFinishesSetup,   // notice: the restart was not made now
  kStartInstalledProgram,  // subject: the program [ExecuteFile] names
  kProgramNotStarted,      // notice; subject: the program
  // subject: a destination that is in use and cannot be replaced now; retry, ignore (replaced at
  // the next restart) or abort
  kFileInUse,
  // subject: a source whose checksum is not the one its disk lists; retry (after another disk is
  // put in) or abort
  kDamagedSource,
  // notice in place of the completion: the files are there, but the uninstall record could not be
  // written, so nothing was registered for an uninstall; subject: the target folder
  kRecordNotWritten,
  // Uninstall.
  kDeleteSharedFile,          // subject: a file recorded as perhaps shared (DLL, OCX)
  kShowUninstallFailures,     // whether to list the failures before the completion
  kUninstallCompleted,        // notice
  kRestartFinishesUninstall,  // notice: files in use go at the next restart
  // notice in place of the completion: files stayed and the record keeps them, so the same
  // uninstall can be run again; subject: the record
  kUninstallUnfinished,
  kAlreadyUninstalled,  // notice: the record is gone; subject: the record
  // the system's list still names the record that is gone; subject: the entry's name
  kRemoveStaleEntry,
  // notice: the record was written by a setup program of another width and is left to that
  // width's uninstaller; number: its width in bits; subject: that uninstaller's path
  kRecordOfOtherWidth,
};

struct Question {
  explicit Question(QuestionKind kind, std::string subject = {}, std::string detail = {},
                    int number = 0)
      : kind(kind), subject(std::move(subject)), detail(std::move(detail)), number(number) {}

  QuestionKind kind;
  std::string subject;
  std::string detail;
  int number = 0;
};

// kRetry, kIgnore and kAbort are the answers of the boxes that offer them (kFileInUse,
// kDamagedSource); every other question is answered yes or no.
enum class Answer { kYes, kNo, kRetry, kIgnore, kAbort };

// The answer's name in the log ("yes", "retry").
std::string_view AnswerName(Answer answer);

// The kind's name in the log ("create target folder").
std::string_view KindName(QuestionKind kind);

// A notice has only one answer: the run goes on the same whatever comes back.
bool IsNotice(QuestionKind kind);

}  // namespace setup
