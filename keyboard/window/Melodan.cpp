// Program entry: the application object, the one keyboard window, the message loop.

#include <exception>
#include <memory>

#include "keyboard/window/Unit1.h"
#include "platform/ui/application.h"
#include "platform/win32/platform.h"

int main() {
  platform::win32::InstallWin32Platform();
  platform::Application().Title = "ＹＵＭＥＫＡＺＥＯＴＯのＭｅｌｏｄａｎ";
  try {
    auto form = std::make_unique<melodan::TForm1>(nullptr);
    form->Show();
    platform::Application().Run();
  } catch (const std::exception& error) {
    // A window or picture that could not be made while the keyboard was built: there is no
    // handler around to show it, and the program cannot go on without it.
    platform::Application().ShowException(error);
    return 1;
  }
  return 0;
}
