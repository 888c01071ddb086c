#pragma once
// The application object: title, message loop, processing of pending messages and the default
// display of an exception that a handler lets escape.

#include <exception>
#include <string>

#include "platform/ui/messages.h"

namespace platform {

class TWinControl;

class TApplication {
 public:
  std::string Title;

  void ProcessMessages();
  void HandleMessage();
  // Runs the message loop until Terminate is called.
  void Run();
  void Terminate();
  // For a new run of the message loop (tests start several programs in one process).
  void Restart() { terminated_ = false; }
  bool Terminated() const { return terminated_; }

  // Shows the exception's message in a box; the handler that raised it has ended.
  void ShowException(const std::exception& error);

 private:
  bool terminated_ = false;
};

TApplication& Application();

// Hands one message to a control; an exception escaping its handler is shown, not propagated
// into the window system.
void DispatchToControl(TWinControl& control, Message& message);

}  // namespace platform
