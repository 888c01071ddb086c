/*
 * Keeps the one application object and forwards its message handling and boxes to the window
 * system; the terminated flag is what ends the message loop.
 */
#include "platform/ui/application.h"

#include "platform/ui/controls.h"
#include "platform/ui/window_system.h"

namespace platform {

TApplication& Application() {
  static TApplication application;
  return application;
}

void TApplication::ProcessMessages() { Windows().ProcessMessages(); }

void TApplication::HandleMessage() { Windows().HandleMessage(); }

void TApplication::Terminate() {
  terminated_ = true;
  Windows().PostQuit();
}

// Returns at once when Terminate has already been called; Restart clears that flag.
void TApplication::Run() {
  while (!terminated_) HandleMessage();
}

void TApplication::ShowException(const std::exception& error) {
  Windows().ShowMessageBox(error.what(), Title, mb::kOk | mb::kIconError);
}

void DispatchToControl(TWinControl& control, Message& message) {
  try {
    control.WndProc(message);
  } catch (const std::exception& error) {
    Application().ShowException(error);
  }
}

}  // namespace platform
