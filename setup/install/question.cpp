/*
 * Puts a question to the host and leaves one log line about it, whoever answered. Ask gets the
 * answer first, then builds the line from the kind's name, the filled-in fields of the question
 * and the source of the answer. IsNotice decides whether the answer itself appears in the line; it
 * does not alter what the caller gets back.
 */
#include "setup/install/question.h"

#include "setup/install/run_host.h"

namespace setup {

std::string_view KindName(QuestionKind kind) {
  // Without a default label a compiler can warn when a new kind has no name here; the return after
  // the switch serves values outside the enum.
  switch (kind) {
    case QuestionKind::kContinueWithLowSpace:
      return "continue with low free space";
    case QuestionKind::kCreateTargetFolder:
      return "create the target folder";
    case QuestionKind::kTargetNotFullPath:
      return "target folder is not a full path";
    case QuestionKind::kTargetUnheldCharacters:
      return "target folder holds characters Shift-JIS cannot hold";
    case QuestionKind::kTargetNotMade:
      return "target folder could not be made";
    case QuestionKind::kCannotGoOn:
      return "setup cannot go on";
    case QuestionKind::kCannotGoOnWithoutDisk:
      return "setup cannot go on without the disk";
    case QuestionKind::kInsertDisk:
      return "insert disk";
    case QuestionKind::kReplaceFile:
      return "replace existing file";
    case QuestionKind::kComponentNotLoaded:
      return "component could not be loaded";
    case QuestionKind::kComponentHasNoEntry:
      return "component has no DllRegisterServer";
    case QuestionKind::kComponentEntryFailed:
      return "component's DllRegisterServer failed";
    case QuestionKind::kMakeAssociation:
      return "make file association";
    // Shares its text with kShowUninstallFailures, so the log line alone does not tell the two
    // apart.
    case QuestionKind::kShowInstallFailures:
      return "show the failures";
    case QuestionKind::kInstallCompleted:
      return "setup completed";
    case QuestionKind::kRestartNow:
      return "restart Windows now";
    case QuestionKind::kRestartFinishesSetup:
      return "a restart completes the setup";
    case QuestionKind::kStartInstalledProgram:
      return "start the installed program";
    case QuestionKind::kProgramNotStarted:
      return "program could not be started";
    case QuestionKind::kDeleteSharedFile:
      return "delete a possibly shared file";
    case QuestionKind::kShowUninstallFailures:
      return "show the failures";
    case QuestionKind::kUninstallCompleted:
      return "uninstall completed";
    case QuestionKind::kFileInUse:
      return "file in use";
    case QuestionKind::kDamagedSource:
      return "damaged source file";
    case QuestionKind::kRecordNotWritten:
      return "uninstall record not written";
    case QuestionKind::kRestartFinishesUninstall:
      return "a restart completes the uninstall";
    case QuestionKind::kUninstallUnfinished:
      return "uninstall unfinished";
    case QuestionKind::kAlreadyUninstalled:
      return "already uninstalled";
    case QuestionKind::kRemoveStaleEntry:
      return "remove the entry left in the system's list";
    case QuestionKind::kRecordOfOtherWidth:
      return "uninstall record of another width";
  }
  return "question";
}

std::string_view AnswerName(Answer answer) {
  switch (answer) {
    case Answer::kYes:
      return "yes";
    case Answer::kNo:
      return "no";
    case Answer::kRetry:
      return "retry";
    case Answer::kIgnore:
      return "ignore";
    case Answer::kAbort:
      return "abort";
  }
  return "?";
}

bool IsNotice(QuestionKind kind) {
  // A new notice kind must be listed here: the default treats it as a question, and its
  // meaningless answer would then be logged.
  switch (kind) {
    case QuestionKind::kTargetNotFullPath:
    case QuestionKind::kTargetUnheldCharacters:
    case QuestionKind::kTargetNotMade:
    case QuestionKind::kCannotGoOn:
    case QuestionKind::kCannotGoOnWithoutDisk:
    case QuestionKind::kComponentNotLoaded:
    case QuestionKind::kComponentHasNoEntry:
    case QuestionKind::kComponentEntryFailed:
    case QuestionKind::kInstallCompleted:
    case QuestionKind::kRestartFinishesSetup:
    case QuestionKind::kProgramNotStarted:
    case QuestionKind::kUninstallCompleted:
    case QuestionKind::kRecordNotWritten:
    case QuestionKind::kRestartFinishesUninstall:
    case QuestionKind::kUninstallUnfinished:
    case QuestionKind::kAlreadyUninstalled:
    case QuestionKind::kRecordOfOtherWidth:
      return true;
    default:
      return false;
  }
}

Answer Ask(RunHost& host, const Question& question) {
  // The host is asked before the line is written, so whatever is logged while the question is open
  // stands above it.
  const Answer answer = host.AnswerQuestion(question);
  // Disk 2 asked for with subject "A.CAB" and a user's yes gives "question: insert disk 2: A.CAB
  // -> yes [user]".
  std::string line = IsNotice(question.kind) ? "notice: " : "question: ";
  line.append(KindName(question.kind));
  // Zero stands for no number, so a question cannot show 0 in the log.
  if (question.number != 0) line.append(" ").append(std::to_string(question.number));
  if (!question.subject.empty()) line.append(": ").append(question.subject);
  if (!question.detail.empty()) line.append(" (").append(question.detail).append(")");
  if (!IsNotice(question.kind)) line.append(" -> ").append(AnswerName(answer));
  // Added for notices as well, where it tells whether a person or the policy dealt with the box.
  line.append(host.AnswersByPolicy() ? " [policy]" : " [user]");
  host.Log().Write(line);
  return answer;
}

}  // namespace setup
