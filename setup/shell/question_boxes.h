#pragma once
// The message box the dialog shows for each kind of question a run asks: its text, caption,
// buttons and icon, and which button means yes.

#include <optional>
#include <string>

#include "setup/install/question.h"

namespace setup {

struct QuestionBox {
  std::string text;  // "\r" breaks a line
  std::string caption;
  unsigned flags = 0;  // the platform's buttons and icon (platform::mb)
};

// The box of the question; nothing for the kinds that show no box of ours (the system's restart
// question, the start of the installed program).
std::optional<QuestionBox> BoxFor(const Question& question);

// The answer a button of the box gives.
Answer AnswerOfButton(int button);

}  // namespace setup
