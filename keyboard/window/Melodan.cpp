// Program entry: the application object, the one keyboard window, the message loop.

#include <exception>
#include <memory>

#include "keyboard/window/document_argument.h"
#include "keyboard/window/keyboard_window.h"
#include "platform/files/file_system.h"
#include "platform/system/machine.h"
#include "platform/ui/application.h"
#include "platform/win32/platform.h"

int main() {
  platform::win32::InstallWin32Platform();
  platform::Application().Title = "ＹＵＭＥＫＡＺＥＯＴＯのＭｅｌｏｄａｎ";
  try {
    auto form = std::make_unique<melodan::KeyboardWindow>(nullptr);
    form->Show();
    // A record named on the command line (a double-click in the file manager) is read once
    // the loop runs.
    const std::string document =
        melodan::DocumentArgument(platform::machine::ArgumentText(), [](const std::string& path) {
          std::uint32_t attributes = 0;
          return platform::fs::ReadAttributes(path, attributes).Ok() &&
                 (attributes & platform::fs::attr::kDirectory) == 0;
        });
    if (!document.empty()) form->OpenDocument(document);
    platform::Application().Run();
  } catch (const std::exception& error) {
    // A window or picture that could not be made while the keyboard was built: there is no
    // handler around to show it, and the program cannot go on without it.
    platform::Application().ShowException(error);
    return 1;
  }
  return 0;
}
