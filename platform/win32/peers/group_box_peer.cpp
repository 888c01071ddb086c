// A group box: a frame with a caption, and the parent window of the controls placed on it.

#include "platform/win32/peers/peer.h"

namespace platform::win32 {

namespace {

class GroupBoxPeer final : public Win32Peer {
 public:
  using Win32Peer::Win32Peer;

  // The box lies on its parent: caption and frame on the parent's colour.
  HBRUSH ControlColor(HDC dc) override { return ColorsOnParent(dc); }

 protected:
  // The controls on the box are its child windows: it must not paint over them.
  void Prepare(Params& p) override {
    p.windowClass = L"BUTTON";
    p.style |= BS_GROUPBOX | WS_CLIPCHILDREN;
  }

  bool Own(Message& m) override {
    // The button class leaves a group box's background alone: inside the frame the parent's
    // colour would not show through.
    if (m.msg == WM_ERASEBKGND) {
      RECT rc;
      GetClientRect(hwnd_, &rc);
      FillRect(reinterpret_cast<HDC>(m.wParam), &rc, brush_.Get(ParentColor()));
      m.result = 1;
      return true;
    }
    return Win32Peer::Own(m);
  }
};

}  // namespace

std::unique_ptr<Win32Peer> MakeGroupBoxPeer(TGroupBox& box) {
  return std::make_unique<GroupBoxPeer>(box);
}

}  // namespace platform::win32
