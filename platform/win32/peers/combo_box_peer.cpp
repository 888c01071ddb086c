// A drop-down list.

#include <string>

#include "platform/win32/peers/peer.h"

namespace platform::win32 {

namespace {

// A drop-down list's window includes the list below the field.
constexpr int kComboListHeight = 200;

class ComboBoxPeer final : public Win32Peer {
 public:
  explicit ComboBoxPeer(TCustomComboBox& combo) : Win32Peer(combo), combo_(combo) {}

  void Update(Aspect aspect) override {
    if (hwnd_ == nullptr) return;
    switch (aspect) {
      case Aspect::Items:
        // Emptying the list drops the selection too, which is why the index is sent again after
        // the refill.
        SendMessageW(hwnd_, CB_RESETCONTENT, 0, 0);
        for (const std::string& item : combo_.Items()) {
          // The temporary wide string lives until SendMessageW returns; the combo box keeps its
          // own copy.
          SendMessageW(hwnd_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
        }
        Update(Aspect::ItemIndex);
        return;
      case Aspect::ItemIndex:
        // An index of -1 selects nothing. The message raises no CBN_SELCHANGE, so a change made by
        // the program does not come back through Command.
        SendMessageW(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(combo_.ItemIndex()), 0);
        return;
      default:
        Win32Peer::Update(aspect);
    }
  }

  void Command(WORD code) override {
    if (code == CBN_SELCHANGE) {
      combo_.UserChose(static_cast<int>(SendMessageW(hwnd_, CB_GETCURSEL, 0, 0)));
    }
  }

 protected:
  void Prepare(Params& p) override {
    p.windowClass = L"COMBOBOX";
    // Without CBS_SORT the strings stay in the order added, so an index in the window is the same
    // index in combo_.Items().
    p.style |= CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
  }
  RECT WindowRect() const override {
    RECT r = Win32Peer::WindowRect();
    r.bottom += ToScreen(kComboListHeight);
    return r;
  }
  // The new window starts with an empty list; updating this one aspect brings in both the items
  // and the selection.
  void Created() override { Update(Aspect::Items); }
  bool Own(Message& m) override {
    // The dropped-down list asks the combo box for its colours; they are the combo box's.
    if (m.msg == WM_CTLCOLORLISTBOX) {
      m.result = reinterpret_cast<LRESULT>(ControlColor(reinterpret_cast<HDC>(m.wParam)));
      return true;
    }
    return Win32Peer::Own(m);
  }

 private:
  TCustomComboBox& combo_;
};

}  // namespace

std::unique_ptr<Win32Peer> MakeComboBoxPeer(TCustomComboBox& combo) {
  return std::make_unique<ComboBoxPeer>(combo);
}

}  // namespace platform::win32
