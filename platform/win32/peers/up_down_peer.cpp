// An up-down control.

#include <algorithm>

#include "platform/win32/peers/peer.h"

namespace platform::win32 {

namespace {

class UpDownPeer final : public Win32Peer {
 public:
  explicit UpDownPeer(TUpDown& upDown) : Win32Peer(upDown), upDown_(upDown) {}

  void Update(Aspect aspect) override {
    if (hwnd_ == nullptr) return;
    if (aspect == Aspect::Position) {
      SendMessageW(hwnd_, UDM_SETRANGE32, upDown_.Min(), std::max(upDown_.Min(), upDown_.Max()));
      SendMessageW(hwnd_, UDM_SETPOS32, 0, upDown_.Position());
      return;
    }
    Win32Peer::Update(aspect);
  }

  // The portable control takes the step (or refuses it at an end); the arrows never move the
  // position by themselves.
  bool Notify(const NMHDR& header, LRESULT& result) override {
    if (header.code != UDN_DELTAPOS) return false;
    const auto& change = reinterpret_cast<const NMUPDOWN&>(header);
    if (change.iDelta != 0) {
      upDown_.UserStep(change.iDelta > 0 ? TUDBtnType::btNext : TUDBtnType::btPrev);
    }
    result = TRUE;
    return true;
  }
  // The scroll message that follows every step repeats what UDN_DELTAPOS reported.
  void Scroll(WORD, WORD) override {}

 protected:
  void Prepare(Params& p) override {
    p.windowClass = UPDOWN_CLASSW;
    p.style |= UDS_ARROWKEYS;
  }
  void Created() override {
    // One step per click and per repeat, however long the arrow is held.
    UDACCEL accel{0, 1};
    SendMessageW(hwnd_, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&accel));
    Update(Aspect::Position);
  }

 private:
  TUpDown& upDown_;
};

}  // namespace

std::unique_ptr<Win32Peer> MakeUpDownPeer(TUpDown& upDown) {
  return std::make_unique<UpDownPeer>(upDown);
}

}  // namespace platform::win32
