// A label: a static text on its parent's colour, drawn by the peer itself.

#include <vector>

#include "platform/win32/peers/peer.h"

namespace platform::win32 {

namespace {

// The static control is the label's window (it takes the mouse for the hints and keeps the
// text), but the peer draws it: the static control's drawing cannot show the labels beneath a
// transparent one, and what it does with a line break of a CR alone is up to the system.
class LabelPeer final : public Win32Peer {
 public:
  using Win32Peer::Win32Peer;

  void Update(Aspect aspect) override {
    if (hwnd_ == nullptr) return;
    if (aspect == Aspect::Caption) {
      // The alignment changes with the caption.
      const LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
      SetWindowLongPtrW(
          hwnd_, GWL_STYLE,
          (style & ~LONG_PTR{SS_TYPEMASK | SS_CENTERIMAGE}) | static_cast<LONG_PTR>(Alignment()));
    }
    Win32Peer::Update(aspect);
    InvalidateRect(hwnd_, nullptr, FALSE);
    // What this label shows lies beneath the transparent labels above it too.
    for (HWND above = GetWindow(hwnd_, GW_HWNDPREV); above != nullptr;
         above = GetWindow(above, GW_HWNDPREV)) {
      if (const LabelPeer* label = LabelOfWindow(above); label != nullptr && label->Transparent()) {
        InvalidateRect(above, nullptr, FALSE);
      }
    }
  }

 protected:
  // SS_NOTIFY: the label takes the mouse, so that its own hint shows over it.
  void Prepare(Params& p) override {
    p.windowClass = L"STATIC";
    p.style |= SS_NOPREFIX | SS_NOTIFY | Alignment();
  }

  bool Own(Message& m) override {
    if (PaintMessage(m)) return true;
    switch (m.msg) {
      case WM_ERASEBKGND:
        m.result = 1;  // the painting covers every pixel
        return true;
      // The static control draws at once on these, past the painting above.
      case WM_SETTEXT:
        m.result = DefWindowProcW(hwnd_, m.msg, m.wParam, m.lParam);
        InvalidateRect(hwnd_, nullptr, FALSE);
        return true;
      case WM_ENABLE:
        InvalidateRect(hwnd_, nullptr, FALSE);
        m.result = 0;
        return true;
      default:
        return Win32Peer::Own(m);
    }
  }

 private:
  static LabelPeer* LabelOfWindow(HWND hwnd) {
    return dynamic_cast<LabelPeer*>(PeerOfWindow(hwnd));
  }

  const TLabel* Label() const { return dynamic_cast<const TLabel*>(&control_); }
  bool Transparent() const { return Label() != nullptr && Label()->Transparent(); }

  DWORD Alignment() const {
    const TLabel* label = Label();
    if (label == nullptr) return SS_LEFT;
    DWORD style = label->Alignment() == TAlignment::taCenter ? SS_CENTER : SS_LEFT;
    if (label->CenterVertically()) style |= SS_CENTERIMAGE;
    return style;
  }

  // The parent's colour, and on it the labels beneath a transparent label (in their own
  // places, lowest first), then the label's own text.
  void Paint(HDC dc) override {
    RECT client;
    GetClientRect(hwnd_, &client);
    const HBRUSH background = brush_.Get(ParentColor());
    FillRect(dc, &client, background);
    if (Transparent()) {
      RECT mine;
      GetWindowRect(hwnd_, &mine);
      std::vector<HWND> beneath;
      for (HWND below = GetWindow(hwnd_, GW_HWNDNEXT); below != nullptr;
           below = GetWindow(below, GW_HWNDNEXT)) {
        RECT theirs, common;
        GetWindowRect(below, &theirs);
        if (LabelOfWindow(below) != nullptr && IsWindowVisible(below) &&
            IntersectRect(&common, &mine, &theirs)) {
          beneath.push_back(below);
        }
      }
      for (auto it = beneath.rbegin(); it != beneath.rend(); ++it) {
        const LabelPeer& label = *LabelOfWindow(*it);
        RECT theirs;
        GetWindowRect(*it, &theirs);
        OffsetRect(&theirs, -mine.left, -mine.top);
        // An opaque label hides what lies beneath it with the parent's colour.
        if (!label.Transparent()) FillRect(dc, &theirs, background);
        label.DrawText(dc, theirs);
      }
    }
    DrawText(dc, client);
  }

  // The caption within `area`: a CR, an LF or both break a line; long lines wrap at words.
  void DrawText(HDC dc, RECT area) const {
    const std::wstring text = WideLines(control_.Caption());
    if (text.empty()) return;
    const TLabel* label = Label();
    UINT format = DT_NOPREFIX | DT_EXPANDTABS | DT_WORDBREAK;
    format |= label != nullptr && label->Alignment() == TAlignment::taCenter ? DT_CENTER : DT_LEFT;
    const int saved = SaveDC(dc);
    if (font_) SelectObject(dc, font_.Get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, IsWindowEnabled(hwnd_) ? ResolveColor(EffectiveFont(control_).color)
                                            : GetSysColor(COLOR_GRAYTEXT));
    if (label != nullptr && label->CenterVertically()) {
      RECT needed = area;
      ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed, format | DT_CALCRECT);
      const LONG spare = (area.bottom - area.top) - (needed.bottom - needed.top);
      if (spare > 0) area.top += spare / 2;
    }
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, format);
    RestoreDC(dc, saved);
  }
};

}  // namespace

std::unique_ptr<Win32Peer> MakeLabelPeer(TControl& label) {
  return std::make_unique<LabelPeer>(label);
}

}  // namespace platform::win32
