/*
 * Passes the dialog's settings to the window system and leaves FileName unchanged when it reports
 * failure.
 */
#include "platform/ui/dialogs.h"

#include "platform/ui/window_system.h"

namespace platform {

bool TFileDialog::Execute() {
  FileDialogRequest request{kind_, Filter, FilterIndex, DefaultExt, FileName};
  if (!Windows().ExecuteFileDialog(request)) return false;
  FileName = request.fileName;
  return true;
}

}  // namespace platform
