#include "setup/shell/silent_run.h"

#include "setup/install/unattended_policy.h"
#include "setup/shell/run_requests.h"
#include "setup/shell/start_up.h"

namespace setup {

namespace {

// Shows nothing, waits for nothing, and lets nobody abort.
class SilentHost final : public RunHost {
 public:
  explicit SilentHost(RunLog& log) : log_(log) {}

  void LockControls() override {}
  void OfferAbort() override {}
  void ShowStatus(std::string_view) override {}
  void ShowProgressFrame(bool) override {}
  void ShowProgress(int, std::string_view) override {}
  bool ProcessMessagesAndCheckAbort() override { return false; }
  // The pause after each step is for a person watching the dialog.
  void Pause(int) override {}
  Answer AnswerQuestion(const Question& question) override { return PolicyAnswer(question.kind); }
  bool AnswersByPolicy() const override { return true; }
  void ShowFailuresAndWait(std::string_view, const std::vector<std::string>&,
                           std::string_view) override {}
  RunLog& Log() override { return log_; }

 private:
  RunLog& log_;
};

ExitCode FatalStartCode(const StartOutcome& outcome) {
  return outcome.scriptUnreadable ? ExitCode::kScriptUnreadable : ExitCode::kFailed;
}

}  // namespace

void RunSilently(SharedValues& values) {
  const StartOutcome outcome = StartUp(values);
  for (const std::string& line : StartLogLines(values, outcome)) values.log.Write(line);
  SilentHost host(values.log);
  if (outcome.state == StartState::kFatal) {
    values.exitCode = FatalStartCode(outcome);
  } else if (outcome.state == StartState::kRecordGone) {
    values.exitCode = ExitCodeOf(RunForGoneRecord(values.firstArgument, host).Result());
  } else if (values.runMode == RunMode::kUnsetup) {
    values.exitCode = ExitCodeOf(RunUninstall(MakeUninstallRequest(values), host).Result());
  } else {
    // The dialog's options as they stand when nobody changes them: every box ticked.
    const SetupRequest request =
        MakeSetupRequest(values, outcome.folderText, true, ShortcutBoxes{true, true, true, true});
    values.exitCode = ExitCodeOf(RunSetup(request, host).Result());
  }
  FinishProgram(values);
  (void)LogExitCode(values);  // nobody to tell: a log that stopped says so in the default one
}

}  // namespace setup
