// A check box.

#include "platform/win32/peers/peer.h"

namespace platform::win32 {

namespace {

// The box never ticks itself (BS_CHECKBOX, not the automatic kind): a click is passed to the
// control, and the window shows what the control then holds. So window and control cannot
// disagree, and a click changes the state exactly once.
class CheckBoxPeer final : public Win32Peer {
 public:
  explicit CheckBoxPeer(TCheckBox& box) : Win32Peer(box), box_(box) {}

  void Update(Aspect aspect) override {
    if (hwnd_ == nullptr) return;
    if (aspect == Aspect::Checked) {
      SendMessageW(hwnd_, BM_SETCHECK, box_.Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
      return;
    }
    Win32Peer::Update(aspect);
  }

  void Command(WORD code) override {
    // A click sent to a disabled box (BM_CLICK reaches it all the same) is no click of the user.
    if (code == BN_CLICKED && box_.Enabled()) box_.UserToggled();
  }

  // The box lies on its parent, as its label does.
  HBRUSH ControlColor(HDC dc) override { return ColorsOnParent(dc); }

 protected:
  void Prepare(Params& p) override {
    p.windowClass = L"BUTTON";
    p.style |= BS_CHECKBOX | WS_TABSTOP;
  }
  void Created() override { Update(Aspect::Checked); }

 private:
  TCheckBox& box_;
};

}  // namespace

std::unique_ptr<Win32Peer> MakeCheckBoxPeer(TCheckBox& box) {
  return std::make_unique<CheckBoxPeer>(box);
}

}  // namespace platform::win32
