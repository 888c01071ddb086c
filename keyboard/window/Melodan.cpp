// Program entry: the application object, the one keyboard window, the message loop.

#include <memory>

#include "keyboard/window/Unit1.h"
#include "platform/ui/application.h"
#include "platform/win32/platform.h"

int main() {
  platform::win32::InstallWin32Platform();
  platform::Application().Title = "ＹＵＭＥＫＡＺＥＯＴＯのＭｅｌｏｄａｎ";
  auto form = std::make_unique<melodan::TForm1>(nullptr);
  form->Show();
  platform::Application().Run();
  return 0;
}
