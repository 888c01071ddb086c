// A track bar.

#include <algorithm>

#include "platform/win32/peers/peer.h"

namespace platform::win32 {

namespace {

// Carries range and position to a system track bar, and takes the position back from it when the
// user moves the slider.
class TrackBarPeer final : public Win32Peer {
 public:
  explicit TrackBarPeer(TTrackBar& bar) : Win32Peer(bar), bar_(bar) {}

  void Update(Aspect aspect) override {
    if (hwnd_ == nullptr) return;
    if (aspect == Aspect::Position) {
      // FALSE holds back the redraw while the two ends change; TBM_SETPOS comes last, with TRUE,
      // and repaints with the new range in place.
      SendMessageW(hwnd_, TBM_SETRANGEMIN, FALSE, bar_.Min());
      SendMessageW(hwnd_, TBM_SETRANGEMAX, FALSE, std::max(bar_.Min(), bar_.Max()));
      SendMessageW(hwnd_, TBM_SETPOS, TRUE, bar_.Position());
      return;
    }
    Win32Peer::Update(aspect);
  }

  void Scroll(WORD, WORD) override {
    // The window has already moved its slider, so the position is read back and the scroll code is
    // not needed.
    bar_.SetPosition(static_cast<int>(SendMessageW(hwnd_, TBM_GETPOS, 0, 0)));
  }

 protected:
  void Prepare(Params& p) override {
    p.windowClass = TRACKBAR_CLASSW;
    p.style |= TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS | WS_TABSTOP;
  }
  void Created() override { Update(Aspect::Position); }

 private:
  TTrackBar& bar_;
};

}  // namespace

std::unique_ptr<Win32Peer> MakeTrackBarPeer(TTrackBar& bar) {
  return std::make_unique<TrackBarPeer>(bar);
}

}  // namespace platform::win32
