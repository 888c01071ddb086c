#include "setup/install/completion_phase.h"

#include "platform/system/shell_open.h"
#include "platform/ui/window_system.h"

namespace setup {

namespace {

namespace mb = platform::mb;

void OfferFailureDetails(const InstallRun& run, RunHost& host) {
  host.ShowStatus("一部の処理に失敗しました．");
  (void)host.ProcessMessagesAndCheckAbort();
  const int answer = host.Ask(
      "フォルダの作成・ファイルのコピーで，一部の処理が失敗しました．\r詳細を表示しますか？",
      "警告", mb::kYesNo | mb::kIconWarning);
  if (answer != mb::kIdYes) return;
  host.ShowFailuresAndWait("作成・コピー処理失敗　詳細表示", FailureLines(run.failureText),
                           "セットアップ開始(&S)");
}

void StartProgram(const ExecuteRequest& request, RunHost& host) {
  if (platform::shell::Open(request.program, request.parameters)) return;
  host.Ask(
      "終了後プログラムの起動に失敗しました．\riniファイルの記述ミスの可能性があります．\r"
      "プログラム提供者へご報告ください．",
      "警告", mb::kOk | mb::kIconWarning);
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
  const bool reboot = executeFile == kRebootRequest;
  if (!reboot) {
    host.ShowStatus("セットアップが完了しました．");
    (void)host.ProcessMessagesAndCheckAbort();
    host.Ask(
        "セットアップが完了しました．\r\rプログラムのアンセットアップ（アンインストール）は，\r"
        "「アプリケーションの追加と削除」から行ってください．",
        "完了", mb::kOk | mb::kIconInformation);
  } else {
    host.ShowStatus("Windowsを再起動する必要があります．");
    (void)host.ProcessMessagesAndCheckAbort();
  }
  if (executeFile.empty()) return;
  if (reboot) {
    if (!host.AskToRestart()) {
      host.Ask("Windowsを再起動すると，セットアップが完了します．", "情報",
               mb::kOk | mb::kIconWarning);
    }
    return;
  }
  StartProgram(ResolveExecuteFile(executeFile, run.folders), host);
}

}  // namespace setup
