#pragma once
// What an install or uninstall run needs of the window that shows it. The runs are engines below
// the dialog: they speak to it only through this interface, which the dialog implements, so a
// whole run can be driven without a window, with scripted answers.

#include <string>
#include <string_view>
#include <vector>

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
  // Waits while the window stays painted and answers.
  virtual void Pause(int milliseconds) = 0;
  // A message box with the platform's buttons and icon (platform::mb); the button chosen.
  virtual int Ask(std::string_view text, std::string_view caption, unsigned flags) = 0;
  // The system's own question whether to restart now, owned by the window; true when the user
  // agreed (the system then restarts by itself).
  virtual bool AskToRestart() = 0;
  // Shows the lines under the heading in place of the dialog's groups and waits until the user
  // has read them and asked to go on; then the button is the run's `startCaption`, disabled.
  virtual void ShowFailuresAndWait(std::string_view heading, const std::vector<std::string>& lines,
                                   std::string_view startCaption) = 0;
};

}  // namespace setup
