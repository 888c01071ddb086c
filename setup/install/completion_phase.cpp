#include "setup/install/completion_phase.h"

#include "platform/system/shell_open.h"

namespace setup {

namespace {

void OfferFailureDetails(const InstallRun& run, RunHost& host) {
  host.ShowStatus("一部の処理に失敗しました．");
  (void)host.ProcessMessagesAndCheckAbort();
  if (Ask(host, QuestionKind::kShowInstallFailures) != Answer::kYes) return;
  host.ShowFailuresAndWait("作成・コピー処理失敗　詳細表示", FailureLines(run.failureText),
                           "セットアップ開始(&S)");
}

void StartProgram(const ExecuteRequest& request, InstallRun& run, RunHost& host) {
  if (Ask(host, QuestionKind::kStartInstalledProgram, request.program, request.parameters) !=
      Answer::kYes) {
    run.Log("program not started: " + request.program);
    return;
  }
  if (platform::shell::Open(request.program, request.parameters)) {
    run.Log("program started: " + request.program);
    return;
  }
  (void)Ask(host, QuestionKind::kProgramNotStarted, request.program);
}

}  // namespace

std::vector<std::string> FailureLines(const std::string& failureText) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < failureText.size()) {
    std::size_t end = failureText.find("\r\n", start);
    if (end == std::string::npos) end = failureText.size();
    lines.push_back(failureText.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

void CompleteInstall(const std::string& executeFile, InstallRun& run, RunHost& host) {
  if (run.failureCount > 0) OfferFailureDetails(run, host);
  const bool scriptReboots = executeFile == kRebootRequest;
  if (!run.recordWritten) {
    // The files are there but nothing can take them away: the user is told so, and where they
    // are, never to uninstall from a list that has no entry.
    host.ShowStatus("アンセットアップ情報を作成できませんでした．");
    (void)host.ProcessMessagesAndCheckAbort();
    (void)Ask(host, QuestionKind::kRecordNotWritten, run.folders.target);
  } else if (!scriptReboots) {
    host.ShowStatus("セットアップが完了しました．");
    (void)host.ProcessMessagesAndCheckAbort();
    (void)Ask(host, QuestionKind::kInstallCompleted);
  } else {
    host.ShowStatus("Windowsを再起動する必要があります．");
    (void)host.ProcessMessagesAndCheckAbort();
  }
  if (scriptReboots || run.replacedAtRestart > 0) {
    // Files in use wait for the restart: a program started now would run half old, half new.
    if (!executeFile.empty() && !scriptReboots) {
      run.Log("program not started: files wait for the restart: " + executeFile);
    }
    run.restartNeeded = true;
    if (Ask(host, QuestionKind::kRestartNow) != Answer::kYes) {
      (void)Ask(host, QuestionKind::kRestartFinishesSetup);
    }
    return;
  }
  if (executeFile.empty()) return;
  StartProgram(ResolveExecuteFile(executeFile, run.folders), run, host);
}

}  // namespace setup
