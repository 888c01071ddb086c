// A scroll bar.

#include <algorithm>

#include "platform/win32/peers/peer.h"

namespace platform::win32 {

namespace {

// Keeps a system scroll bar and the control's position in step. Update writes range and position
// to the window; Scroll turns a scroll code into a target position and hands it to SetPosition.
// Codes that give no target, such as SB_ENDSCROLL, are dropped.
class ScrollBarPeer final : public Win32Peer {
 public:
  explicit ScrollBarPeer(TScrollBar& bar) : Win32Peer(bar), bar_(bar) {}

  void Update(Aspect aspect) override {
    if (hwnd_ == nullptr) return;
    if (aspect == Aspect::Position) {
      SCROLLINFO info{};
      info.cbSize = sizeof(info);
      info.fMask = SIF_RANGE | SIF_POS;
      info.nMin = bar_.Min();
      // Keeps the range from running backwards: with Min 5 and Max 2 the window gets 5..5.
      info.nMax = std::max(bar_.Min(), bar_.Max());
      info.nPos = bar_.Position();
      SetScrollInfo(hwnd_, SB_CTL, &info, TRUE);
      return;
    }
    Win32Peer::Update(aspect);
  }

  void Scroll(WORD code, WORD position) override {
    int target = bar_.Position();
    switch (code) {
      case SB_LINELEFT:
        target -= bar_.SmallChange();
        break;
      case SB_LINERIGHT:
        target += bar_.SmallChange();
        break;
      case SB_PAGELEFT:
        target -= bar_.LargeChange();
        break;
      case SB_PAGERIGHT:
        target += bar_.LargeChange();
        break;
      case SB_LEFT:
        target = bar_.Min();
        break;
      case SB_RIGHT:
        target = bar_.Max();
        break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION:
        target = position;
        // Position 70000 would arrive here as 4464, so when Max exceeds 65535 the window is asked
        // for its 32-bit track position; if that call fails, the message's value stands.
        if (bar_.Max() > 0xFFFF) {
          // The message carries 16 bits of the position only.
          SCROLLINFO info{};
          info.cbSize = sizeof(info);
          info.fMask = SIF_TRACKPOS;
          if (GetScrollInfo(hwnd_, SB_CTL, &info)) target = info.nTrackPos;
        }
        break;
      default:
        return;
    }
    bar_.SetPosition(target);
  }

 protected:
  void Prepare(Params& p) override {
    p.windowClass = L"SCROLLBAR";
    p.style |= SBS_HORZ | WS_TABSTOP;
  }
  void Created() override { Update(Aspect::Position); }

 private:
  TScrollBar& bar_;
};

}  // namespace

std::unique_ptr<Win32Peer> MakeScrollBarPeer(TScrollBar& bar) {
  return std::make_unique<ScrollBarPeer>(bar);
}

}  // namespace platform::win32
