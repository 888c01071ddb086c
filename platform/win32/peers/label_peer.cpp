// A label: a static text on its parent's colour or its own.

#include "platform/win32/peers/peer.h"

namespace platform::win32 {

namespace {

class LabelPeer final : public Win32Peer {
 public:
  using Win32Peer::Win32Peer;

  void Update(Aspect aspect) override {
    if (hwnd_ != nullptr && aspect == Aspect::Caption) {
      // The alignment changes with the caption.
      const LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
      SetWindowLongPtrW(
          hwnd_, GWL_STYLE,
          (style & ~LONG_PTR{SS_TYPEMASK | SS_CENTERIMAGE}) | static_cast<LONG_PTR>(Alignment()));
      InvalidateRect(hwnd_, nullptr, TRUE);
    }
    Win32Peer::Update(aspect);
  }

  HBRUSH ControlColor(HDC dc) override {
    SetTextColor(dc, ResolveColor(EffectiveFont(control_).color));
    const COLORREF background = ParentColor();
    SetBkColor(dc, background);
    return brush_.Get(background);
  }

 protected:
  // SS_NOTIFY: the label takes the mouse, so that its own hint shows over it.
  void Prepare(Params& p) override {
    p.windowClass = L"STATIC";
    p.style |= SS_NOPREFIX | SS_NOTIFY | Alignment();
  }

 private:
  DWORD Alignment() const {
    const auto* label = dynamic_cast<const TLabel*>(&control_);
    if (label == nullptr) return SS_LEFT;
    DWORD style = label->Alignment() == TAlignment::taCenter ? SS_CENTER : SS_LEFT;
    if (label->CenterVertically()) style |= SS_CENTERIMAGE;
    return style;
  }
};

}  // namespace

std::unique_ptr<Win32Peer> MakeLabelPeer(TControl& label) {
  return std::make_unique<LabelPeer>(label);
}

}  // namespace platform::win32
