#pragma once
// What the controls need of a window system. The Win32 back end gives each control a real
// window and keeps it in step with the control's state; the simulated back end keeps only
// handles and a queue of posted messages, steered by tests.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/messages.h"

namespace platform {

class TControl;

// Which part of a control's state changed, so that a peer can bring its window in step.
enum class Aspect { Caption, Hint, Bounds, Visible, Enabled, Color, Font, Items, ItemIndex };

// The native side of one control.
class WindowPeer {
 public:
  virtual ~WindowPeer() = default;
  virtual WindowHandle Handle() const = 0;
  virtual void Update(Aspect aspect) = 0;
  // The window system's own handling of a message the control did not handle.
  virtual void DefaultHandler(Message& message) = 0;
};

// Buttons and icons of a message box, and its answers, with the platform's values.
namespace mb {
inline constexpr unsigned kOk = 0x0;
inline constexpr unsigned kOkCancel = 0x1;
inline constexpr unsigned kYesNoCancel = 0x3;
inline constexpr unsigned kYesNo = 0x4;
inline constexpr unsigned kIconError = 0x10;
inline constexpr unsigned kIconQuestion = 0x20;
inline constexpr unsigned kIconWarning = 0x30;
inline constexpr unsigned kIconInformation = 0x40;
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;
}  // namespace mb

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  // Creates the native window of a control whose parent (if any) already has one.
  virtual std::unique_ptr<WindowPeer> CreatePeer(TControl& control) = 0;
  virtual bool PostWindowMessage(WindowHandle window, std::uint32_t msg, std::uintptr_t wParam,
                                 std::intptr_t lParam) = 0;
  // Dispatches every message that is waiting, then returns.
  virtual void ProcessMessages() = 0;
  // Waits for at least one message (or a timer) and dispatches what is there.
  virtual void HandleMessage() = 0;
  virtual int ShowMessageBox(const std::string& text, const std::string& caption,
                             unsigned flags) = 0;
};

}  // namespace platform
