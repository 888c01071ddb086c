// The Win32 window system: peers for the controls, the capture and the window drag. The message
// loop, the clock and the boxes are in message_loop.cpp, the file dialogs in dialogs.cpp.

#include "platform/win32/window_system.h"

#include <windows.h>

#include "platform/win32/peers/peer.h"

namespace platform::win32 {

std::string EffectiveHint(const TControl& control) {
  const TControl* decides = &control;
  while (decides->ParentShowHint() && decides->Parent() != nullptr) decides = decides->Parent();
  if (!decides->ShowHint()) return {};
  for (const TControl* c = &control; c != nullptr; c = c->Parent()) {
    if (!c->Hint().empty()) return c->Hint();
  }
  return {};
}

std::unique_ptr<WindowPeer> Win32WindowSystem::CreatePeer(TControl& control) {
  RegisterWindowClass();
  std::unique_ptr<Win32Peer> peer = MakePeer(control);
  peer->Create();
  return peer;
}

void Win32WindowSystem::SetCapture(TWinControl& control) {
  if (WindowPeer* peer = control.Peer()) ::SetCapture(reinterpret_cast<HWND>(peer->Handle()));
}

void Win32WindowSystem::ReleaseCapture() { ::ReleaseCapture(); }

void Win32WindowSystem::StartWindowDrag(TForm& form, int x, int y) {
  ::ReleaseCapture();
  WindowPeer* peer = form.Peer();
  if (peer == nullptr) return;
  // The system's move command as if the caption had been pressed: the window follows the
  // pointer until the button is released.
  SendMessageW(reinterpret_cast<HWND>(peer->Handle()), WM_SYSCOMMAND, SC_MOVE | HTCAPTION,
               MAKELPARAM(x, y));
}

}  // namespace platform::win32
