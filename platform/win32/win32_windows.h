#pragma once
// The Win32 window system (internal to the Win32 back end).

#include "platform/window_system.h"

namespace platform::win32 {

class Win32WindowSystem final : public WindowSystem {
 public:
  std::unique_ptr<WindowPeer> CreatePeer(TControl& control) override;
  bool PostWindowMessage(WindowHandle window, std::uint32_t msg, std::uintptr_t wParam,
                         std::intptr_t lParam) override;
  void ProcessMessages() override;
  void HandleMessage() override;
  int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
};

}  // namespace platform::win32
