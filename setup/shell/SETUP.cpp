// The setup program's entry: one instance on the machine, the backdrop and the dialog, and the
// message loop until the dialog is done.

#include "platform/system/machine.h"
#include "platform/system/process_setup.h"
#include "platform/ui/application.h"
#include "platform/win32/platform.h"
#include "setup/shell/backdrop.h"
#include "setup/shell/main_dialog.h"

namespace {

constexpr char kInstanceName[] = "KAEDEMTX";

}  // namespace

int main() {
  // Before anything loads a library by name: never one planted beside the program.
  (void)platform::system::RestrictLibrarySearchToSystemFolder();
  // Another setup or uninstall runs on this machine: end without a word.
  const auto lock = platform::machine::InstanceLock::Claim(kInstanceName);
  if (!lock) return 0;
  const platform::system::ComApartment apartment;
  platform::win32::InstallWin32Platform();
  platform::Application().Title = "Kaede Installer";

  setup::SharedValues values;
  setup::TfrmBack backdrop(nullptr);
  setup::TfrmMain dialog(nullptr, backdrop, values);
  backdrop.ShowDialog = [&dialog] { dialog.ShowModal(); };
  backdrop.Show();
  platform::Application().Run();
  return 0;
}
