// A one-line text edit.

#include "platform/win32/peers/peer.h"

namespace platform::win32 {

namespace {

class EditPeer final : public Win32Peer {
 public:
  explicit EditPeer(TEdit& edit) : Win32Peer(edit), edit_(edit) {}

  void Update(Aspect aspect) override {
    if (hwnd_ == nullptr) return;
    if (aspect == Aspect::Caption) {
      // The user's own change comes back here as the control's new text: the window holds it
      // already, and setting it again would move the caret to the start.
      const std::wstring text = WindowText();
      if (CurrentText() == text) return;
      const bool outer = updating_;
      updating_ = true;
      SetWindowTextW(hwnd_, text.c_str());
      updating_ = outer;
      return;
    }
    Win32Peer::Update(aspect);
  }

  void Command(WORD code) override {
    if (code != EN_CHANGE || updating_) return;
    edit_.UserEdited(Narrow(CurrentText()));
  }

 protected:
  void Prepare(Params& p) override {
    p.windowClass = L"EDIT";
    p.style |= ES_AUTOHSCROLL | ES_LEFT | WS_TABSTOP;
    p.exStyle |= WS_EX_CLIENTEDGE;
  }

 private:
  std::wstring CurrentText() const {
    const int length = GetWindowTextLengthW(hwnd_);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd_, text.data(), length + 1)));
    return text;
  }

  TEdit& edit_;
  // The peer's own changes of the text are not the user's.
  bool updating_ = false;
};

}  // namespace

std::unique_ptr<Win32Peer> MakeEditPeer(TEdit& edit) { return std::make_unique<EditPeer>(edit); }

}  // namespace platform::win32
