#pragma once
// A window for the install run's engine without a window: it records what the run shows and
// answers the boxes from a script the test sets. Unanswered boxes get their first button. The
// questions become the dialog's own boxes (texts, captions, buttons), so that the tests read what
// a user would; with `byPolicy` set, the unattended policy answers instead and no box is made.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/window_system.h"
#include "setup/install/run_host.h"
#include "setup/install/unattended_policy.h"
#include "setup/shell/question_boxes.h"

namespace run_test {

class FakeHost : public setup::RunHost {
 public:
  struct Box {
    std::string text;
    std::string caption;
    unsigned flags;
  };

  void LockControls() override { events.push_back("lock"); }
  void OfferAbort() override { events.push_back("offer abort"); }
  void ShowStatus(std::string_view text) override { statuses.emplace_back(text); }
  void ShowProgressFrame(bool visible) override { frames.push_back(visible); }
  void ShowProgress(int percent, std::string_view label) override {
    percents.push_back(percent);
    labels.emplace_back(label);
  }
  bool ProcessMessagesAndCheckAbort() override {
    ++checks;
    if (checks == abortAtCheck) aborted = true;
    return aborted;
  }
  void Pause(int milliseconds) override {
    pausedMs += milliseconds;
    if (++pauses == abortAtPause) aborted = true;  // the user confirms while the run waits
  }
  setup::Answer AnswerQuestion(const setup::Question& question) override {
    questions.push_back(question.kind);
    if (byPolicy) return setup::PolicyAnswer(question.kind);
    if (question.kind == setup::QuestionKind::kRestartNow) {
      events.push_back("restart prompt");
      return agreeToRestart ? setup::Answer::kYes : setup::Answer::kNo;
    }
    const std::optional<setup::QuestionBox> box = setup::BoxFor(question);
    if (!box) return setup::Answer::kYes;
    return setup::AnswerOfButton(Ask(box->text, box->caption, box->flags));
  }
  bool AnswersByPolicy() const override { return byPolicy; }
  setup::RunLog& Log() override { return log; }

  int Ask(std::string_view text, std::string_view caption, unsigned flags) {
    boxes.push_back({std::string(text), std::string(caption), flags});
    if (answers.empty())
      return (flags & 0xF) == platform::mb::kYesNo ? platform::mb::kIdYes : platform::mb::kIdOk;
    const auto answer = answers.front();
    answers.pop_front();
    return answer();
  }
  void ShowFailuresAndWait(std::string_view heading, const std::vector<std::string>& lines,
                           std::string_view startCaption) override {
    events.push_back("failures: " + std::string(heading) + " then " + std::string(startCaption));
    failureLines = lines;
  }

  // Each box takes the next answer; an answer may change the machine before it returns.
  void Answer(int button, std::function<void()> before = {}) {
    answers.push_back([button, before] {
      if (before) before();
      return button;
    });
  }

  std::vector<std::string> events;
  std::vector<std::string> statuses;
  std::vector<bool> frames;
  std::vector<int> percents;
  std::vector<std::string> labels;
  std::vector<Box> boxes;
  std::vector<setup::QuestionKind> questions;
  bool byPolicy = false;
  setup::RunLog log;
  std::deque<std::function<int()>> answers;
  int checks = 0;
  int abortAtCheck = -1;  // the check point (counted from 1) at which the user confirms an abort
  bool aborted = false;
  int pausedMs = 0;
  int pauses = 0;
  int abortAtPause = -1;  // the pause (counted from 1) during which the user confirms an abort
  std::vector<std::string> failureLines;
  bool agreeToRestart = false;
};

}  // namespace run_test
