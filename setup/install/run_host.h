#pragma once
// What an install or uninstall run needs of whatever shows it. The runs are engines below the
// dialog: they speak to it only through this interface. The dialog implements it for a person at
// the screen (or for a watched run nobody answers); the silent host of an unattended run shows
// nothing; tests drive whole runs with scripted answers.

#include <string>
#include <string_view>
#include <vector>

#include "setup/install/question.h"
#include "setup/install/run_log.h"

namespace setup {

class RunHost {
 public:
  virtual ~RunHost() = default;

  // The run has begun: every control that could change what it does is locked, the button too.
  virtual void LockControls() = 0;
  // From now on the button asks whether to abort (a confirmed abort shows at the next check).
  virtual void OfferAbort() = 0;
  // The status sentence of the step that begins.
  virtual void ShowStatus(std::string_view text) = 0;
  // The progress frame of the file phase, shown before its first file and hidden after its last.
  virtual void ShowProgressFrame(bool visible) = 0;
  // The progress bar at `percent` (0 to 100) and the label beside it.
  virtual void ShowProgress(int percent, std::string_view label) = 0;
  // Lets the window handle what is waiting (repaints, a click on its button); true when the user
  // has confirmed an abort, at this check point or earlier.
  [[nodiscard]] virtual bool ProcessMessagesAndCheckAbort() = 0;
  // Waits while the window stays painted and answers; ends early once an abort is confirmed.
  virtual void Pause(int milliseconds) = 0;
  // The answer to the question: the user's, or the policy's when nobody is asked.
  virtual Answer AnswerQuestion(const Question& question) = 0;
  // Nobody is asked: every answer comes from the unattended policy.
  virtual bool AnswersByPolicy() const = 0;
  // Shows the lines under the heading in place of the dialog's groups and waits until the user
  // has read them and asked to go on; then the button is the run's `startCaption`, disabled.
  virtual void ShowFailuresAndWait(std::string_view heading, const std::vector<std::string>& lines,
                                   std::string_view startCaption) = 0;
  // The run's log (one that writes nothing when none was asked for).
  virtual RunLog& Log() = 0;
};

// Asks the host and writes the question, its answer and who gave it to the log. The runs ask
// through this, never through the host directly.
Answer Ask(RunHost& host, const Question& question);
inline Answer Ask(RunHost& host, QuestionKind kind, std::string subject = {},
                  std::string detail = {}, int number = 0) {
  return Ask(host, Question{kind, std::move(subject), std::move(detail), number});
}

}  // namespace setup
