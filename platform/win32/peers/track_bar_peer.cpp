// A track bar.

#include <windows.h>
// <windows.h> must come first.
#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/image.h"
#include "platform/ui/memo.h"
#include "platform/ui/std_controls.h"
#include "platform/win32/peers/peer.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/window_system.h"

namespace platform::win32 {

namespace {

class TrackBarPeer final : public Win32Peer {
 public:
  explicit TrackBarPeer(TTrackBar& bar) : Win32Peer(bar), bar_(bar) {}

  void Update(Aspect aspect) override {
    if (hwnd_ == nullptr) return;
    if (aspect == Aspect::Position) {
      SendMessageW(hwnd_, TBM_SETRANGEMIN, FALSE, bar_.Min());
      SendMessageW(hwnd_, TBM_SETRANGEMAX, FALSE, std::max(bar_.Min(), bar_.Max()));
      SendMessageW(hwnd_, TBM_SETPOS, TRUE, bar_.Position());
      return;
    }
    Win32Peer::Update(aspect);
  }

  void Scroll(WORD, WORD) override {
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
