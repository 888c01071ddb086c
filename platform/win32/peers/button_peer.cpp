// A push button.

#include "platform/win32/peers/peer.h"

namespace platform::win32 {

namespace {

// A push button whose caption is drawn in the control's font colour.
class ButtonPeer final : public Win32Peer {
 public:
  explicit ButtonPeer(TButton& button) : Win32Peer(button), button_(button) {}

  void Command(WORD code) override {
    if (code == BN_CLICKED) button_.Click();
  }

  bool DrawItem(const DRAWITEMSTRUCT& item) override {
    HDC dc = item.hDC;
    RECT face = item.rcItem;
    const bool pushed = (item.itemState & ODS_SELECTED) != 0;
    DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
    RECT text = item.rcItem;
    if (pushed) OffsetRect(&text, 1, 1);
    const std::wstring caption = Wide(button_.Caption());
    // "&" marks the access key, drawn underlined; "&&" draws one "&". The underline follows the
    // system's setting for keyboard cues, as on the system's own buttons.
    UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if ((item.itemState & ODS_NOACCEL) != 0) format |= DT_HIDEPREFIX;
    const int saved = SaveDC(dc);
    SelectObject(dc, font_.Get());
    SetBkMode(dc, TRANSPARENT);
    if ((item.itemState & ODS_DISABLED) != 0) {
      // The engraved look of disabled text.
      RECT highlight = text;
      OffsetRect(&highlight, 1, 1);
      SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
      DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &highlight, format);
      SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    } else {
      SetTextColor(dc, ResolveColor(EffectiveFont(button_).color));
    }
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, format);
    RestoreDC(dc, saved);
    if ((item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_NOFOCUSRECT) == 0) {
      RECT focus = item.rcItem;
      InflateRect(&focus, -4, -4);
      DrawFocusRect(dc, &focus);
    }
    return true;
  }

 protected:
  void Prepare(Params& p) override {
    p.windowClass = L"BUTTON";
    p.style |= BS_OWNERDRAW | WS_TABSTOP;
  }

  bool Own(Message& m) override {
    // An owner-drawn button turns the second click of a double click into a notification of
    // its own; here it is a click like the first.
    if (m.msg == WM_LBUTTONDBLCLK) {
      m.result = CallDefault(WM_LBUTTONDOWN, m.wParam, m.lParam);
      return true;
    }
    return Win32Peer::Own(m);
  }

 private:
  TButton& button_;
};

}  // namespace

std::unique_ptr<Win32Peer> MakeButtonPeer(TButton& button) {
  return std::make_unique<ButtonPeer>(button);
}

}  // namespace platform::win32
