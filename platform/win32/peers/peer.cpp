// What every peer shares: creation, destruction, the state it keeps in step, the routing of
// messages and the window class.

#include "platform/win32/peers/peer.h"

#include <windowsx.h>

#include <map>
#include <string>
#include <unordered_map>

#include "platform/ui/application.h"
#include "platform/win32/window_system.h"

namespace platform::win32 {

namespace {

// A window that is disabled or hidden while it has the focus leaves it to its form: a disabled
// window gets no keys, and with the focus nowhere the form gets them only as system keys.
void LeaveFocus(HWND window) {
  const HWND focus = GetFocus();
  if (focus == nullptr || (focus != window && !IsChild(window, focus))) return;
  const HWND form = GetAncestor(window, GA_ROOT);
  if (form != nullptr && form != window) SetFocus(form);
}

// Messages whose lParam is a position in the window's client area.
bool IsClientMouseMessage(UINT msg) {
  return (msg >= WM_MOUSEFIRST && msg <= WM_MBUTTONDBLCLK && msg != WM_MOUSEWHEEL) ||
         msg == WM_MOUSEHOVER;
}

bool IsButtonPressOrRelease(UINT msg) {
  return msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP || msg == WM_MBUTTONDOWN ||
         msg == WM_MBUTTONUP;
}

// Puts `procedure` in the place of the window's procedure; the one it replaces. The window keeps
// its procedure as a number: only through a parameter of the procedure's type does the compiler
// see that it has the platform's calling convention.
WNDPROC ReplaceWindowProc(HWND hwnd, WNDPROC procedure) {
  return reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
}

// Panels and other plain windowed controls.
class GenericPeer final : public Win32Peer {
 public:
  using Win32Peer::Win32Peer;

 protected:
  void Prepare(Params& p) override { p.style |= WS_CLIPCHILDREN; }
};

}  // namespace

// Bitmaps of the program's resources by name; the pictures change back and forth at run time.
// They stay loaded for the program's life.
HBITMAP ResourceBitmap(const std::string& name) {
  static std::map<std::string, HBITMAP> cache;
  if (name.empty()) return nullptr;
  if (const auto found = cache.find(name); found != cache.end()) return found->second;
  const auto bitmap = static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), Wide(name).c_str(),
                                                      IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (bitmap == nullptr) {
    const DWORD code = GetLastError();
    throw SystemFailure("Cannot load the bitmap \"" + name + "\" from the program's resources",
                        code);
  }
  cache.emplace(name, bitmap);
  return bitmap;
}

Exception SystemFailure(const std::string& what, DWORD code) {
  return Exception(what + " (system error " + std::to_string(code) + ")");
}

std::string NameOf(const TControl& control) {
  if (!control.Name().empty()) return control.Name();
  return std::string("an unnamed ") + control.Rtti().name;
}

Win32Peer* Win32Peer::creating_ = nullptr;

namespace {

// The peer of each of the program's windows, looked up on every message. Kept in the program
// rather than as a window property: the platform answers each property look-up through its
// window server, a round trip that a click on a key would pay several times before its note
// goes out. All windows live on the one thread of the user interface.
std::unordered_map<HWND, Win32Peer*>& PeersByWindow() {
  static std::unordered_map<HWND, Win32Peer*> peers;
  return peers;
}

// A window's handle may be given to a new window once the old one is gone.
void ForgetPeerOf(HWND hwnd, const Win32Peer* peer) {
  auto& peers = PeersByWindow();
  if (const auto found = peers.find(hwnd); found != peers.end() && found->second == peer) {
    peers.erase(found);
  }
}

}  // namespace

Win32Peer* PeerOfWindow(HWND hwnd) {
  if (hwnd == nullptr) return nullptr;
  const auto& peers = PeersByWindow();
  const auto found = peers.find(hwnd);
  return found != peers.end() ? found->second : nullptr;
}

Win32Peer* PeerOfControl(const TControl& control) {
  return static_cast<Win32Peer*>(control.Peer());
}

void Win32Peer::Create() {
  HWND parent = nullptr;
  if (control_.Parent() != nullptr) parent = reinterpret_cast<HWND>(control_.Parent()->Handle());
  Params p;
  p.style = parent != nullptr ? WS_CHILD | WS_CLIPSIBLINGS : WS_OVERLAPPEDWINDOW;
  if (control_.Visible()) p.style |= WS_VISIBLE;
  Prepare(p);
  // A top-level window may have an owner, which it stays in front of.
  const HWND parentOrOwner = parent != nullptr ? parent : p.owner;
  RECT r = WindowRect();
  if (parent == nullptr) AdjustWindowRectEx(&r, p.style, FALSE, p.exStyle);
  creating_ = this;
  hwnd_ = CreateWindowExW(p.exStyle, p.windowClass, WindowText().c_str(), p.style, r.left, r.top,
                          r.right - r.left, r.bottom - r.top, parentOrOwner, nullptr,
                          GetModuleHandleW(nullptr), nullptr);
  creating_ = nullptr;
  if (hwnd_ == nullptr) {
    const DWORD code = GetLastError();
    throw SystemFailure("Cannot create the window of " + NameOf(control_) + " (window class \"" +
                            Narrow(p.windowClass) + "\")",
                        code);
  }
  PeersByWindow()[hwnd_] = this;
  if (p.windowClass != kWindowClass) {
    // System classes are subclassed so that their messages reach the control too (or, for a
    // control without a window of its own in the window library, a label, its peer).
    originalProc_ = ReplaceWindowProc(hwnd_, PeerWindowProc);
  }
  if (parent != nullptr) TakeZOrderPlace(parent);
  MakeFont();
  if (!control_.Enabled()) EnableWindow(hwnd_, FALSE);
  Created();
  RegisterTool();
}

// As in the window library: a control placed later lies above those placed before, and labels,
// which it paints on the surface of their parent, lie below every windowed control.
void Win32Peer::TakeZOrderPlace(HWND parent) {
  auto isLabel = [](HWND hwnd) {
    const Win32Peer* peer = PeerOfWindow(hwnd);
    return peer != nullptr && peer->Control().Kind() == ControlKind::Label;
  };
  HWND insertAfter = HWND_TOP;
  if (isLabel(hwnd_)) {
    // Just below the lowest window that is not a label: above the labels placed before.
    for (HWND sibling = GetWindow(parent, GW_CHILD); sibling != nullptr;
         sibling = GetWindow(sibling, GW_HWNDNEXT)) {
      if (sibling != hwnd_ && !isLabel(sibling)) insertAfter = sibling;
    }
  }
  SetWindowPos(hwnd_, insertAfter, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Win32Peer::Destroy() {
  if (hwnd_ != nullptr) {
    if (tooltip_ != nullptr && IsWindow(tooltip_)) {
      // Before the window procedure is put back: the tip has its own hook on the window.
      TOOLINFOW info = ToolInfo();
      SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }
    ForgetPeerOf(hwnd_, this);
    if (originalProc_ != nullptr) ReplaceWindowProc(hwnd_, originalProc_);
    DestroyWindow(hwnd_);
    hwnd_ = nullptr;
  }
  // A peer may build its window again, maybe of another class.
  originalProc_ = nullptr;
  tooltip_ = nullptr;
  toolOwner_ = nullptr;
  font_.Reset();
}

TOOLINFOW Win32Peer::ToolInfo() const {
  TOOLINFOW info{};
  // The size that tool tips without visual styles accept as well.
  info.cbSize = TTTOOLINFOW_V2_SIZE;
  // The window's mouse messages are relayed by its peer (RelayToTooltip), after the control has
  // had them: the tip's own subclassing looks its data up through the window server on every
  // message of the window, a round trip paid before a pressed key could sound.
  info.uFlags = TTF_IDISHWND;
  info.hwnd = toolOwner_;
  info.uId = reinterpret_cast<UINT_PTR>(hwnd_);
  info.lpszText = LPSTR_TEXTCALLBACKW;
  return info;
}

void Win32Peer::RegisterTool() {
  const TControl* top = &control_;
  while (top->Parent() != nullptr) top = top->Parent();
  const Win32Peer* form = top == &control_ ? this : PeerOfControl(*top);
  if (form == nullptr || form->Tooltip() == nullptr) return;
  tooltip_ = form->Tooltip();
  toolOwner_ = form->Hwnd();
  TOOLINFOW info = ToolInfo();
  SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void Win32Peer::RelayToTooltip(UINT msg, WPARAM wParam, LPARAM lParam) const {
  if (tooltip_ == nullptr || msg < WM_MOUSEFIRST || msg > WM_MOUSELAST) return;
  const DWORD position = GetMessagePos();
  MSG relayed{hwnd_,
              msg,
              wParam,
              lParam,
              static_cast<DWORD>(GetMessageTime()),
              POINT{GET_X_LPARAM(position), GET_Y_LPARAM(position)}};
  SendMessageW(tooltip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

void Win32Peer::MakeFont() {
  const TFont& f = EffectiveFont(control_);
  // A size in points comes out in the screen's pixels by itself; one in pixels is at 96 per inch.
  int height = ToScreen(f.heightPx);
  if (height <= 0) {
    const WindowDc screen(nullptr);
    height = MulDiv(f.size, GetDeviceCaps(screen.Get(), LOGPIXELSY), 72);
  }
  UniqueFont font(CreateFontW(-height, 0, 0, 0, f.bold ? FW_BOLD : FW_NORMAL, f.italic, FALSE,
                              FALSE, CharsetOf(f), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                              DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, Wide(f.name).c_str()));
  // The window takes the new font before the old one goes: it must never draw with a deleted one.
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), TRUE);
  font_ = std::move(font);
}

void Win32Peer::Update(Aspect aspect) {
  if (hwnd_ == nullptr) return;
  switch (aspect) {
    case Aspect::Caption:
      SetWindowTextW(hwnd_, WindowText().c_str());
      break;
    case Aspect::Bounds: {
      RECT r = WindowRect();
      if (control_.Parent() == nullptr) {
        AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)));
      }
      SetWindowPos(hwnd_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    }
    case Aspect::Visible:
      if (!control_.Visible()) LeaveFocus(hwnd_);
      ShowWindow(hwnd_, control_.Visible() ? SW_SHOW : SW_HIDE);
      break;
    case Aspect::Enabled:
      if (!control_.Enabled()) LeaveFocus(hwnd_);
      EnableWindow(hwnd_, control_.Enabled() ? TRUE : FALSE);
      break;
    case Aspect::Color:
      // Labels paint themselves in their parent's colour: they are repainted along.
      RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
      break;
    case Aspect::Font:
      MakeFont();
      if (auto* container = dynamic_cast<TWinControl*>(&control_)) {
        for (int i = 0; i < container->ControlCount(); ++i) {
          TControl* child = container->Controls(i);
          if (child->ParentFont() && child->Peer() != nullptr) child->Peer()->Update(Aspect::Font);
        }
      }
      break;
    case Aspect::Hint:
      // A tip on show asks for its text again.
      if (tooltip_ != nullptr) SendMessageW(tooltip_, TTM_UPDATE, 0, 0);
      break;
    default:
      break;
  }
}

LRESULT Win32Peer::Route(UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* control = dynamic_cast<TWinControl*>(&control_);
  // Until the control holds its peer (during creation) the class's own handling applies.
  if (!Ready()) return CallDefault(msg, wParam, lParam);
  if (control == nullptr) {
    // A label takes no messages itself; its peer may paint it.
    Message m{msg, wParam, lParam, 0};
    if (Own(m)) return m.result;
    return CallDefault(msg, wParam, lParam);
  }
  HWND hwnd = hwnd_;
  const bool outer = defaulted_;
  defaulted_ = false;
  // The control sees the mouse in its own pixels; the window class, in the screen's.
  const bool mouse = IsClientMouseMessage(msg);
  const LPARAM outerScreenPoint = screenPoint_;
  if (mouse) screenPoint_ = lParam;
  Message m{msg, wParam, mouse ? PointFromScreen(lParam) : lParam, 0};
  DispatchToControl(*control, m);
  // The handler may have destroyed the control, and this peer with it.
  if (PeerOfWindow(hwnd) != this) return m.result;
  const bool reached = defaulted_;
  defaulted_ = outer;
  screenPoint_ = outerScreenPoint;
  // The portable control keeps left and middle presses from the window system; a system
  // control (a button, an arrow, a slider) cannot work without them.
  if (!reached && originalProc_ != nullptr && IsButtonPressOrRelease(msg)) {
    m.result = CallDefault(msg, wParam, lParam);
  }
  return m.result;
}

void Win32Peer::DefaultHandler(Message& m) {
  defaulted_ = true;
  // From here on the window's own handling: a mouse position in the screen's pixels again.
  if (IsClientMouseMessage(m.msg)) m.lParam = screenPoint_;
  if (Reflect(m) || Own(m)) return;
  m.result = CallDefault(m.msg, m.wParam, m.lParam);
}

bool Win32Peer::Reflect(Message& m) {
  auto child = [this](HWND hwnd) -> Win32Peer* {
    Win32Peer* peer = PeerOfWindow(hwnd);
    return peer != this ? peer : nullptr;
  };
  switch (m.msg) {
    case WM_COMMAND:
      if (Win32Peer* peer = child(reinterpret_cast<HWND>(m.lParam)); peer && peer->Ready()) {
        peer->Command(HIWORD(m.wParam));
        m.result = 0;
        return true;
      }
      return false;
    case WM_NOTIFY: {
      const auto& header = *reinterpret_cast<const NMHDR*>(m.lParam);
      Win32Peer* peer = child(header.hwndFrom);
      LRESULT result = 0;
      if (peer != nullptr && peer->Ready() && peer->Notify(header, result)) {
        m.result = result;
        return true;
      }
      return false;
    }
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(m.lParam);
      Win32Peer* peer = item.CtlType != ODT_MENU ? child(item.hwndItem) : nullptr;
      if (peer != nullptr && peer->DrawItem(item)) {
        m.result = TRUE;
        return true;
      }
      return false;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
      if (Win32Peer* peer = child(reinterpret_cast<HWND>(m.lParam))) {
        if (HBRUSH brush = peer->ControlColor(reinterpret_cast<HDC>(m.wParam))) {
          m.result = reinterpret_cast<LRESULT>(brush);
          return true;
        }
      }
      return false;
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (Win32Peer* peer = child(reinterpret_cast<HWND>(m.lParam)); peer && peer->Ready()) {
        peer->Scroll(LOWORD(m.wParam), HIWORD(m.wParam));
        m.result = 0;
        return true;
      }
      return false;
    default:
      return false;
  }
}

bool Win32Peer::Own(Message& m) {
  if (m.msg == WM_ERASEBKGND && originalProc_ == nullptr) {
    RECT rc;
    GetClientRect(hwnd_, &rc);
    FillRect(reinterpret_cast<HDC>(m.wParam), &rc, brush_.Get(ResolveColor(control_.Color())));
    m.result = 1;
    return true;
  }
  return false;
}

std::unique_ptr<Win32Peer> MakePeer(TControl& control) {
  switch (control.Kind()) {
    case ControlKind::GroupBox:
      if (auto* box = dynamic_cast<TGroupBox*>(&control)) return MakeGroupBoxPeer(*box);
      break;
    case ControlKind::CheckBox:
      if (auto* box = dynamic_cast<TCheckBox*>(&control)) return MakeCheckBoxPeer(*box);
      break;
    case ControlKind::Edit:
      if (auto* edit = dynamic_cast<TEdit*>(&control)) return MakeEditPeer(*edit);
      break;
    case ControlKind::ProgressBar:
      if (auto* bar = dynamic_cast<TProgressBar*>(&control)) return MakeProgressBarPeer(*bar);
      break;
    case ControlKind::Form:
      if (auto* form = dynamic_cast<TForm*>(&control)) return MakeFormPeer(*form);
      break;
    case ControlKind::Label:
      return MakeLabelPeer(control);
    case ControlKind::ComboBox:
      if (auto* combo = dynamic_cast<TCustomComboBox*>(&control)) {
        return MakeComboBoxPeer(*combo);
      }
      break;
    case ControlKind::Button:
      if (auto* button = dynamic_cast<TButton*>(&control)) {
        return MakeButtonPeer(*button);
      }
      break;
    case ControlKind::UpDown:
      if (auto* upDown = dynamic_cast<TUpDown*>(&control)) {
        return MakeUpDownPeer(*upDown);
      }
      break;
    case ControlKind::TrackBar:
      if (auto* bar = dynamic_cast<TTrackBar*>(&control)) {
        return MakeTrackBarPeer(*bar);
      }
      break;
    case ControlKind::ScrollBar:
      if (auto* bar = dynamic_cast<TScrollBar*>(&control)) {
        return MakeScrollBarPeer(*bar);
      }
      break;
    case ControlKind::Image:
      if (auto* image = dynamic_cast<TImage*>(&control)) {
        return MakeImagePeer(*image);
      }
      break;
    case ControlKind::Memo:
      if (auto* memo = dynamic_cast<TMemo*>(&control)) return MakeMemoPeer(*memo);
      break;
    case ControlKind::Generic:
      break;
  }
  return std::make_unique<GenericPeer>(control);
}

LRESULT CALLBACK PeerWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Win32Peer* peer = PeerOfWindow(hwnd);
  if (peer == nullptr && Win32Peer::creating_ != nullptr) {
    peer = Win32Peer::creating_;
    peer->Attach(hwnd);
  }
  if (peer == nullptr) return DefWindowProcW(hwnd, msg, wParam, lParam);
  const LRESULT result = peer->Route(msg, wParam, lParam);
  // The handler may have destroyed the control, and the peer with it.
  if (Win32Peer* still = PeerOfWindow(hwnd); still == peer) {
    peer->RelayToTooltip(msg, wParam, lParam);
    // Destroyed with its parent, not through its peer: no longer the peer's window.
    if (msg == WM_NCDESTROY) ForgetPeerOf(hwnd, peer);
  }
  return result;
}

void RegisterWindowClass() {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  // No CS_DBLCLKS: a quick second press is a press like the first (keys of a keyboard).
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = PeerWindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = kWindowClass;
  RegisterClassExW(&wc);
  registered = true;
}

}  // namespace platform::win32
