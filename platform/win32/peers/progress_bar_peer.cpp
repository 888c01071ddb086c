// A progress bar.

#include "platform/win32/peers/peer.h"

namespace platform::win32 {

namespace {

// Mirrors the bar's range, step and position into the system progress control. The Range update
// sends all three, so Created needs just that one call; a position change sends the position
// alone, and other aspects go to the base peer.
class ProgressBarPeer final : public Win32Peer {
 public:
  explicit ProgressBarPeer(TProgressBar& bar) : Win32Peer(bar), bar_(bar) {}

  void Update(Aspect aspect) override {
    if (hwnd_ == nullptr) return;
    switch (aspect) {
      case Aspect::Range:
        // The range goes first because the control clamps a position to the range it holds: with
        // 0..100 still set, 150 would end up as 100.
        SendMessageW(hwnd_, PBM_SETRANGE32, static_cast<WPARAM>(bar_.Min()),
                     static_cast<LPARAM>(bar_.Max()));
        SendMessageW(hwnd_, PBM_SETSTEP, static_cast<WPARAM>(bar_.Step()), 0);
        // A new range may have moved the position into it.
        SendMessageW(hwnd_, PBM_SETPOS, static_cast<WPARAM>(bar_.Position()), 0);
        return;
      case Aspect::Position:
        SendMessageW(hwnd_, PBM_SETPOS, static_cast<WPARAM>(bar_.Position()), 0);
        return;
      default:
        Win32Peer::Update(aspect);
    }
  }

 protected:
  void Prepare(Params& p) override { p.windowClass = PROGRESS_CLASSW; }
  void Created() override { Update(Aspect::Range); }

 private:
  TProgressBar& bar_;
};

}  // namespace

std::unique_ptr<Win32Peer> MakeProgressBarPeer(TProgressBar& bar) {
  return std::make_unique<ProgressBarPeer>(bar);
}

}  // namespace platform::win32
