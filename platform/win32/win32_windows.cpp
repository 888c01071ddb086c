// Real windows for the controls: one window per control, kept in step with its state, and the
// platform's message loop. Messages reach the control's WndProc; what it leaves goes to the
// window class's own procedure.

#include "platform/win32/win32_windows.h"

#include <windows.h>

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/text.h"

namespace platform::win32 {

namespace {

const wchar_t kWindowClass[] = L"MelodanWindow";
const wchar_t kPeerProperty[] = L"MelodanPeer";

std::wstring Wide(const std::string& utf8) {
  const std::u16string w = text::Utf8ToUtf16(utf8);
  return std::wstring(w.begin(), w.end());
}

COLORREF ResolveColor(TColor color) {
  if (color < 0) return GetSysColor(color & 0xFF);
  return static_cast<COLORREF>(color);
}

LRESULT CALLBACK PeerWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

class Win32Peer final : public WindowPeer {
 public:
  explicit Win32Peer(TControl& control) : control_(control) {}
  ~Win32Peer() override {
    if (font_ != nullptr) DeleteObject(font_);
    if (brush_ != nullptr) DeleteObject(brush_);
    if (hwnd_ != nullptr) {
      RemovePropW(hwnd_, kPeerProperty);
      if (originalProc_ != nullptr) {
        SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(originalProc_));
      }
      DestroyWindow(hwnd_);
    }
  }

  void Create() {
    const ControlKind kind = control_.Kind();
    HWND parent = nullptr;
    if (control_.Parent() != nullptr) parent = reinterpret_cast<HWND>(control_.Parent()->Handle());
    const wchar_t* cls = kWindowClass;
    DWORD style = parent != nullptr ? WS_CHILD | WS_CLIPSIBLINGS : WS_OVERLAPPEDWINDOW;
    DWORD exStyle = 0;
    int height = control_.Height();
    if (kind == ControlKind::Label) {
      cls = L"STATIC";
      style |= SS_LEFT | SS_NOPREFIX;
    } else if (kind == ControlKind::ComboBox) {
      cls = L"COMBOBOX";
      style |= CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
      height += 200;  // room for the dropped-down list
    }
    if (control_.Visible()) style |= WS_VISIBLE;
    if (kind == ControlKind::Form) style &= ~WS_VISIBLE;  // shown once fully built
    RECT r{control_.Left(), control_.Top(), control_.Left() + control_.Width(),
           control_.Top() + height};
    if (kind == ControlKind::Form) AdjustWindowRectEx(&r, style, FALSE, exStyle);
    creating_ = this;
    hwnd_ = CreateWindowExW(exStyle, cls, Wide(control_.Caption()).c_str(), style, r.left, r.top,
                            r.right - r.left, r.bottom - r.top, parent, nullptr,
                            GetModuleHandleW(nullptr), this);
    creating_ = nullptr;
    if (hwnd_ == nullptr) return;
    SetPropW(hwnd_, kPeerProperty, this);
    if (cls != kWindowClass && dynamic_cast<TWinControl*>(&control_) != nullptr) {
      // System classes are subclassed so that their messages reach the control too.
      originalProc_ = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PeerWindowProc)));
    }
    Update(Aspect::Font);
    Update(Aspect::Items);
    Update(Aspect::Enabled);
    if (kind == ControlKind::Form && control_.Visible()) ShowWindow(hwnd_, SW_SHOW);
  }

  WindowHandle Handle() const override { return reinterpret_cast<WindowHandle>(hwnd_); }

  void Update(Aspect aspect) override {
    if (hwnd_ == nullptr) return;
    switch (aspect) {
      case Aspect::Caption:
        SetWindowTextW(hwnd_, Wide(control_.Caption()).c_str());
        break;
      case Aspect::Bounds: {
        RECT r{control_.Left(), control_.Top(), control_.Left() + control_.Width(),
               control_.Top() + control_.Height()};
        if (control_.Kind() == ControlKind::Form) {
          AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)), FALSE,
                             static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)));
        }
        if (control_.Kind() == ControlKind::ComboBox) r.bottom += 200;
        SetWindowPos(hwnd_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        break;
      }
      case Aspect::Visible:
        ShowWindow(hwnd_, control_.Visible() ? SW_SHOW : SW_HIDE);
        break;
      case Aspect::Enabled:
        EnableWindow(hwnd_, control_.Enabled() ? TRUE : FALSE);
        break;
      case Aspect::Color:
        if (brush_ != nullptr) DeleteObject(brush_);
        brush_ = nullptr;
        InvalidateRect(hwnd_, nullptr, TRUE);
        break;
      case Aspect::Font: {
        const TFont& f = control_.Font();
        HFONT font =
            CreateFontW(-MulDiv(f.size, 96, 72), 0, 0, 0, f.bold ? FW_BOLD : FW_NORMAL, f.italic,
                        FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        DEFAULT_QUALITY, DEFAULT_PITCH, Wide(f.name).c_str());
        SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        if (font_ != nullptr) DeleteObject(font_);
        font_ = font;
        break;
      }
      case Aspect::Items:
        if (auto* combo = dynamic_cast<TCustomComboBox*>(&control_)) {
          SendMessageW(hwnd_, CB_RESETCONTENT, 0, 0);
          for (const std::string& item : combo->Items()) {
            SendMessageW(hwnd_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
          }
          Update(Aspect::ItemIndex);
        }
        break;
      case Aspect::ItemIndex:
        if (auto* combo = dynamic_cast<TCustomComboBox*>(&control_)) {
          SendMessageW(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(combo->ItemIndex()), 0);
        }
        break;
      case Aspect::Hint:
        break;  // hints are shown by the application's hint window
    }
  }

  void DefaultHandler(Message& m) override {
    if (m.msg == WM_COMMAND && m.lParam != 0) {
      // Notifications of child controls are handled by the child itself.
      auto* child =
          static_cast<Win32Peer*>(GetPropW(reinterpret_cast<HWND>(m.lParam), kPeerProperty));
      if (child != nullptr && child != this) {
        child->Notify(HIWORD(m.wParam));
        return;
      }
    }
    if (m.msg == WM_ERASEBKGND && originalProc_ == nullptr &&
        control_.Kind() != ControlKind::Label) {
      RECT rc;
      GetClientRect(hwnd_, &rc);
      if (brush_ == nullptr) brush_ = CreateSolidBrush(ResolveColor(control_.Color()));
      FillRect(reinterpret_cast<HDC>(m.wParam), &rc, brush_);
      m.result = 1;
      return;
    }
    m.result = CallDefault(m.msg, m.wParam, m.lParam);
  }

  LRESULT CallDefault(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (originalProc_ != nullptr) return CallWindowProcW(originalProc_, hwnd_, msg, wParam, lParam);
    return DefWindowProcW(hwnd_, msg, wParam, lParam);
  }

  void Notify(WORD code) {
    if (auto* combo = dynamic_cast<TCustomComboBox*>(&control_)) {
      if (code == CBN_SELCHANGE) {
        combo->UserChose(static_cast<int>(SendMessageW(hwnd_, CB_GETCURSEL, 0, 0)));
      }
    }
  }

  TControl& Control() { return control_; }
  void Attach(HWND hwnd) { hwnd_ = hwnd; }
  bool Ready() const { return control_.Peer() == this; }

  static Win32Peer* creating_;

 private:
  TControl& control_;
  HWND hwnd_ = nullptr;
  WNDPROC originalProc_ = nullptr;
  HFONT font_ = nullptr;
  HBRUSH brush_ = nullptr;
};

Win32Peer* Win32Peer::creating_ = nullptr;

LRESULT CALLBACK PeerWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* peer = static_cast<Win32Peer*>(GetPropW(hwnd, kPeerProperty));
  if (peer == nullptr && Win32Peer::creating_ != nullptr) {
    peer = Win32Peer::creating_;
    peer->Attach(hwnd);
  }
  if (peer == nullptr) return DefWindowProcW(hwnd, msg, wParam, lParam);
  auto* control = dynamic_cast<TWinControl*>(&peer->Control());
  // Until the control holds its peer (during creation) the class's own handling applies.
  if (control == nullptr || !peer->Ready()) return peer->CallDefault(msg, wParam, lParam);
  Message m{msg, wParam, lParam, 0};
  DispatchToControl(*control, m);
  return m.result;
}

void RegisterWindowClass() {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = PeerWindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.lpszClassName = kWindowClass;
  RegisterClassExW(&wc);
  registered = true;
}

}  // namespace

std::unique_ptr<WindowPeer> Win32WindowSystem::CreatePeer(TControl& control) {
  RegisterWindowClass();
  auto peer = std::make_unique<Win32Peer>(control);
  peer->Create();
  return peer;
}

bool Win32WindowSystem::PostWindowMessage(WindowHandle window, std::uint32_t msg,
                                          std::uintptr_t wParam, std::intptr_t lParam) {
  return PostMessageW(reinterpret_cast<HWND>(window), msg, wParam, lParam) != FALSE;
}

void Win32WindowSystem::ProcessMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      Application().Terminate();
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void Win32WindowSystem::HandleMessage() {
  MSG msg;
  if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) WaitMessage();
  ProcessMessages();
}

int Win32WindowSystem::ShowMessageBox(const std::string& text, const std::string& caption,
                                      unsigned flags) {
  return MessageBoxW(GetActiveWindow(), Wide(text).c_str(), Wide(caption).c_str(), flags);
}

}  // namespace platform::win32
