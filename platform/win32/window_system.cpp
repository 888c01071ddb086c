// The Win32 window system: peers for the controls, the capture and the window drag. The message
// loop, the clock and the boxes are in message_loop.cpp, the file dialogs in dialogs.cpp.

#include "platform/win32/window_system.h"

#include <windows.h>

#include "platform/win32/dpi.h"
#include "platform/win32/peers/peer.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/wide_text.h"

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
               MAKELPARAM(ToScreen(x), ToScreen(y)));
}

TextExtent Win32WindowSystem::MeasureText(const TFont& font, const std::string& text) {
  const WindowDc screen(nullptr);
  int height = ToScreen(font.heightPx);
  if (height <= 0) height = MulDiv(font.size, GetDeviceCaps(screen.Get(), LOGPIXELSY), 72);
  UniqueFont handle(CreateFontW(-height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, font.italic,
                                FALSE, FALSE, CharsetOf(font), OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                Wide(font.name).c_str()));
  const HGDIOBJ previous = SelectObject(screen.Get(), handle.Get());
  // A label's own drawing breaks lines where the text does; an empty line is one line high.
  const std::wstring wide = WideLines(text.empty() ? std::string(" ") : text);
  RECT bounds{0, 0, 0, 0};
  DrawTextW(screen.Get(), wide.c_str(), static_cast<int>(wide.size()), &bounds,
            DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
  SelectObject(screen.Get(), previous);
  // Measured in the screen's pixels; the label's size is in the controls' pixels.
  return TextExtent{text.empty() ? 0 : FromScreenCeil(static_cast<int>(bounds.right)),
                    FromScreenCeil(static_cast<int>(bounds.bottom))};
}

}  // namespace platform::win32
