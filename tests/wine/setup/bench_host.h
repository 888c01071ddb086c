#pragma once
// The window of the setup figures: every question answered with its first button, pauses made
// for real on the platform's clock (none when `silent`, as in SETUP.EXE /S), nothing shown.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/window_system.h"
#include "setup/install/run_host.h"

namespace bench {

class BenchHost final : public setup::RunHost {
 public:
  void LockControls() override {}
  void OfferAbort() override {}
  void ShowStatus(std::string_view) override {}
  void ShowProgressFrame(bool) override {}
  void ShowProgress(int, std::string_view) override {}
  bool ProcessMessagesAndCheckAbort() override {
    if (!silent) platform::Windows().ProcessMessages();  // SETUP.EXE /S has no window to pump
    return false;
  }
  void Pause(int milliseconds) override {
    if (silent) return;  // as SETUP.EXE /S: nobody watches the steps
    auto& windows = platform::Windows();
    const std::int64_t until = windows.NowUs() + std::int64_t{milliseconds} * 1000;
    while (windows.NowUs() < until) {
      windows.WaitForMessage(until);
      windows.ProcessMessages();
    }
  }
  // The first button of every box: yes, OK; the system's restart question is declined.
  setup::Answer AnswerQuestion(const setup::Question& question) override {
    return question.kind == setup::QuestionKind::kRestartNow ? setup::Answer::kNo
                                                             : setup::Answer::kYes;
  }
  bool AnswersByPolicy() const override { return silent; }

  bool silent = false;
  setup::RunLog& Log() override { return log_; }
  void ShowFailuresAndWait(std::string_view, const std::vector<std::string>&,
                           std::string_view) override {}

 private:
  setup::RunLog log_;
};

}  // namespace bench
