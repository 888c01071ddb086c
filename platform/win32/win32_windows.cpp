// Real windows for the controls: one window per control, kept in step with its state. Messages
// reach the control's WndProc; what it leaves goes to the window class's own procedure. What a
// child window tells its parent (commands, notifications, drawing, colours, scrolling) is handed
// back to the child's peer, which turns it into the control's own terms.

#include "platform/win32/win32_windows.h"

#include <windows.h>
// <windows.h> must come first.
#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/image.h"
#include "platform/memo.h"
#include "platform/std_controls.h"
#include "platform/win32/win32_text.h"

namespace platform::win32 {

namespace {

const wchar_t kWindowClass[] = L"MelodanWindow";
const wchar_t kPeerProperty[] = L"MelodanPeer";
// A drop-down list's window includes the list below the field.
constexpr int kComboListHeight = 200;
// Tips wider than this break into lines; it also lets "\r\n" in a hint start a new line.
constexpr int kTipMaxWidth = 600;
// An edit control holds at most this many characters; long records must fit.
constexpr LPARAM kMemoTextLimit = 0x7FFFFFFE;
// The read-only memo's text starts this far from its left edge, as in an edit control.
constexpr int kTextMargin = 2;
// Tab stops every so many average character widths, the system's default.
constexpr int kTabColumns = 8;

COLORREF ResolveColor(TColor color) {
  if (color < 0) return GetSysColor(color & 0xFF);
  return static_cast<COLORREF>(color);
}

const TFont& EffectiveFont(const TControl& control) {
  const TControl* c = &control;
  while (c->ParentFont() && c->Parent() != nullptr) c = c->Parent();
  return c->Font();
}

// One brush per peer, made again only when the colour it paints changes.
class SolidBrush {
 public:
  SolidBrush() = default;
  SolidBrush(const SolidBrush&) = delete;
  SolidBrush& operator=(const SolidBrush&) = delete;
  ~SolidBrush() {
    if (brush_ != nullptr) DeleteObject(brush_);
  }
  HBRUSH Get(COLORREF color) {
    if (brush_ == nullptr || color != color_) {
      if (brush_ != nullptr) DeleteObject(brush_);
      brush_ = CreateSolidBrush(color);
      color_ = color;
    }
    return brush_;
  }

 private:
  HBRUSH brush_ = nullptr;
  COLORREF color_ = 0;
};

// Bitmaps of the program's resources by name; the pictures change back and forth at run time.
HBITMAP ResourceBitmap(const std::string& name) {
  static std::map<std::string, HBITMAP> cache;
  if (name.empty()) return nullptr;
  auto [it, added] = cache.try_emplace(name, nullptr);
  if (added) {
    it->second = static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), Wide(name).c_str(),
                                                 IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  }
  return it->second;
}

bool IsButtonPressOrRelease(UINT msg) {
  return msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP || msg == WM_MBUTTONDOWN ||
         msg == WM_MBUTTONUP;
}

LRESULT CALLBACK PeerWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

class Win32Peer : public WindowPeer {
 public:
  explicit Win32Peer(TControl& control) : control_(control) {}
  ~Win32Peer() override { Destroy(); }

  void Create();
  WindowHandle Handle() const override { return reinterpret_cast<WindowHandle>(hwnd_); }
  void Update(Aspect aspect) override;
  void DefaultHandler(Message& m) override;

  // A message from the window system for this window.
  LRESULT Route(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT CallDefault(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (originalProc_ != nullptr) return CallWindowProcW(originalProc_, hwnd_, msg, wParam, lParam);
    return DefWindowProcW(hwnd_, msg, wParam, lParam);
  }

  TControl& Control() const { return control_; }
  HWND Hwnd() const { return hwnd_; }
  void Attach(HWND hwnd) { hwnd_ = hwnd; }
  bool Ready() const { return control_.Peer() == this; }
  // The tool tip of a top-level form, which shows the hints of all its controls.
  virtual HWND Tooltip() const { return nullptr; }

  // What this window told its parent, handed back.
  virtual void Command(WORD /*code*/) {}
  virtual bool Notify(const NMHDR& /*header*/, LRESULT& /*result*/) { return false; }
  virtual bool DrawItem(const DRAWITEMSTRUCT& /*item*/) { return false; }
  // The colours a system control paints with: the control's font colour on its own colour.
  virtual HBRUSH ControlColor(HDC dc) {
    SetTextColor(dc, ResolveColor(EffectiveFont(control_).color));
    const COLORREF background = ResolveColor(control_.Color());
    SetBkColor(dc, background);
    return brush_.Get(background);
  }
  virtual void Scroll(WORD /*code*/, WORD /*position*/) {}

  static Win32Peer* creating_;

 protected:
  struct Params {
    const wchar_t* windowClass = kWindowClass;
    DWORD style = 0;
    DWORD exStyle = 0;
  };
  virtual void Prepare(Params& /*params*/) {}
  virtual void Created() {}
  virtual std::wstring WindowText() const { return Wide(control_.Caption()); }
  virtual RECT WindowRect() const {
    return RECT{control_.Left(), control_.Top(), control_.Left() + control_.Width(),
                control_.Top() + control_.Height()};
  }
  // Messages this kind of window handles itself; false leaves them to the class.
  virtual bool Own(Message& m);
  void Destroy();
  COLORREF ParentColor() const {
    return ResolveColor(control_.Parent() != nullptr ? control_.Parent()->Color()
                                                     : control_.Color());
  }

  TControl& control_;
  HWND hwnd_ = nullptr;
  HFONT font_ = nullptr;
  SolidBrush brush_;

 private:
  bool Reflect(Message& m);
  void TakeZOrderPlace(HWND parent);
  void MakeFont();
  TOOLINFOW ToolInfo() const;
  void RegisterTool();

  WNDPROC originalProc_ = nullptr;
  // Whether the control passed the message being dispatched on to the window system.
  bool defaulted_ = false;
  HWND tooltip_ = nullptr;
  HWND toolOwner_ = nullptr;
};

Win32Peer* Win32Peer::creating_ = nullptr;

Win32Peer* PeerOfWindow(HWND hwnd) {
  return hwnd != nullptr ? static_cast<Win32Peer*>(GetPropW(hwnd, kPeerProperty)) : nullptr;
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
  RECT r = WindowRect();
  if (parent == nullptr) AdjustWindowRectEx(&r, p.style, FALSE, p.exStyle);
  creating_ = this;
  hwnd_ = CreateWindowExW(p.exStyle, p.windowClass, WindowText().c_str(), p.style, r.left, r.top,
                          r.right - r.left, r.bottom - r.top, parent, nullptr,
                          GetModuleHandleW(nullptr), nullptr);
  creating_ = nullptr;
  if (hwnd_ == nullptr) return;
  SetPropW(hwnd_, kPeerProperty, this);
  if (p.windowClass != kWindowClass && dynamic_cast<TWinControl*>(&control_) != nullptr) {
    // System classes are subclassed so that their messages reach the control too.
    originalProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PeerWindowProc)));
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
    RemovePropW(hwnd_, kPeerProperty);
    if (originalProc_ != nullptr) {
      SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(originalProc_));
    }
    DestroyWindow(hwnd_);
    hwnd_ = nullptr;
  }
  // A peer may build its window again, maybe of another class.
  originalProc_ = nullptr;
  tooltip_ = nullptr;
  toolOwner_ = nullptr;
  if (font_ != nullptr) DeleteObject(font_);
  font_ = nullptr;
}

TOOLINFOW Win32Peer::ToolInfo() const {
  TOOLINFOW info{};
  // The size that tool tips without visual styles accept as well.
  info.cbSize = TTTOOLINFOW_V2_SIZE;
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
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

void Win32Peer::MakeFont() {
  const TFont& f = EffectiveFont(control_);
  int height = f.heightPx;
  if (height <= 0) {
    HDC screen = GetDC(nullptr);
    height = MulDiv(f.size, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
  }
  HFONT font = CreateFontW(-height, 0, 0, 0, f.bold ? FW_BOLD : FW_NORMAL, f.italic, FALSE, FALSE,
                           SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, Wide(f.name).c_str());
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  if (font_ != nullptr) DeleteObject(font_);
  font_ = font;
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
      ShowWindow(hwnd_, control_.Visible() ? SW_SHOW : SW_HIDE);
      break;
    case Aspect::Enabled:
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
  if (control == nullptr || !Ready()) return CallDefault(msg, wParam, lParam);
  HWND hwnd = hwnd_;
  const bool outer = defaulted_;
  defaulted_ = false;
  Message m{msg, wParam, lParam, 0};
  DispatchToControl(*control, m);
  // The handler may have destroyed the control, and this peer with it.
  if (PeerOfWindow(hwnd) != this) return m.result;
  const bool reached = defaulted_;
  defaulted_ = outer;
  // The portable control keeps left and middle presses from the window system; a system
  // control (a button, an arrow, a slider) cannot work without them.
  if (!reached && originalProc_ != nullptr && IsButtonPressOrRelease(msg)) {
    m.result = CallDefault(msg, wParam, lParam);
  }
  return m.result;
}

void Win32Peer::DefaultHandler(Message& m) {
  defaulted_ = true;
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

// Panels and other plain windowed controls.
class GenericPeer final : public Win32Peer {
 public:
  using Win32Peer::Win32Peer;

 protected:
  void Prepare(Params& p) override { p.style |= WS_CLIPCHILDREN; }
};

class FormPeer final : public Win32Peer {
 public:
  explicit FormPeer(TForm& form) : Win32Peer(form), form_(form) {}
  ~FormPeer() override {
    Destroy();
    if (bigIcon_ != nullptr) DestroyIcon(bigIcon_);
    if (smallIcon_ != nullptr) DestroyIcon(smallIcon_);
    if (tipFont_ != nullptr) DeleteObject(tipFont_);
  }
  HWND Tooltip() const override { return tooltip_; }

  void Update(Aspect aspect) override {
    if (hwnd_ == nullptr) return;
    switch (aspect) {
      case Aspect::Visible:
        if (form_.Visible()) {
          Show();
        } else {
          ShowWindow(hwnd_, SW_HIDE);
        }
        return;
      case Aspect::WindowState:
        if (syncing_ || !IsWindowVisible(hwnd_)) return;
        if (form_.WindowState() == TWindowState::wsMinimized) {
          ShowWindow(hwnd_, SW_MINIMIZE);
        } else if (IsIconic(hwnd_)) {
          ShowWindow(hwnd_, SW_RESTORE);
        }
        return;
      case Aspect::Bounds:
        if (syncing_) return;
        break;
      default:
        break;
    }
    Win32Peer::Update(aspect);
  }

 protected:
  bool TopLevel() const { return form_.Parent() == nullptr; }

  void Prepare(Params& p) override {
    if (TopLevel()) {
      // Borderless windows keep the taskbar's minimise and restore and its window menu.
      p.style = form_.BorderStyle() == TFormBorderStyle::bsNone
                    ? WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX
                    : WS_OVERLAPPEDWINDOW;
    }
    p.style |= WS_CLIPCHILDREN;
    p.style &= ~WS_VISIBLE;  // shown once built
  }

  // The taskbar shows the text of the program's main window: the application's title.
  std::wstring WindowText() const override {
    if (TopLevel() && !Application().Title.empty()) return Wide(Application().Title);
    return Wide(form_.Caption());
  }

  void Created() override {
    LoadIcons();
    if (TopLevel()) {
      tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                 WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
      if (tooltip_ != nullptr) {
        SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, kTipMaxWidth);
        // The system's font for tips, in its Japanese character set: the hints are Japanese.
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof(metrics);
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
        metrics.lfStatusFont.lfCharSet = SHIFTJIS_CHARSET;
        tipFont_ = CreateFontIndirectW(&metrics.lfStatusFont);
        SendMessageW(tooltip_, WM_SETFONT, reinterpret_cast<WPARAM>(tipFont_), FALSE);
      }
    }
    if (form_.Visible()) Show();
  }

  bool Own(Message& m) override {
    switch (m.msg) {
      case WM_NOTIFY: {
        const auto& header = *reinterpret_cast<const NMHDR*>(m.lParam);
        if (header.hwndFrom != tooltip_ || tooltip_ == nullptr) break;
        if (header.code != TTN_GETDISPINFOW) break;
        auto& info = *reinterpret_cast<NMTTDISPINFOW*>(m.lParam);
        const Win32Peer* tool = PeerOfWindow(reinterpret_cast<HWND>(header.idFrom));
        tipText_ = tool != nullptr ? Wide(EffectiveHint(tool->Control())) : std::wstring();
        info.lpszText = tipText_.data();
        info.szText[0] = L'\0';
        info.hinst = nullptr;
        m.result = 0;
        return true;
      }
      case WM_WINDOWPOSCHANGED:
        KeepBounds();
        break;
      case WM_SIZE:
        if (m.wParam == SIZE_MINIMIZED) {
          KeepState(TWindowState::wsMinimized);
        } else if (m.wParam == SIZE_RESTORED || m.wParam == SIZE_MAXIMIZED) {
          KeepState(TWindowState::wsNormal);
        }
        break;
      default:
        break;
    }
    return Win32Peer::Own(m);
  }

 private:
  void LoadIcons() {
    if (form_.IconName().empty()) return;
    const std::wstring name = Wide(form_.IconName());
    auto load = [&name](int cx, int cy) {
      return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), name.c_str(), IMAGE_ICON,
                                           GetSystemMetrics(cx), GetSystemMetrics(cy), 0));
    };
    // Without the resource the window keeps the system's default icon.
    bigIcon_ = load(SM_CXICON, SM_CYICON);
    smallIcon_ = load(SM_CXSMICON, SM_CYSMICON);
    if (bigIcon_ != nullptr) {
      SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_));
    }
    if (smallIcon_ != nullptr) {
      SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
    }
  }

  void Show() {
    if (!shown_) {
      shown_ = true;
      if (TopLevel() && form_.CenterOnFirstShow()) Center();
    }
    ShowWindow(hwnd_,
               form_.WindowState() == TWindowState::wsMinimized ? SW_SHOWMINIMIZED : SW_SHOW);
  }

  void Center() {
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT window;
    GetWindowRect(hwnd_, &window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    // A window larger than the work area keeps its top left corner (and its caption) on it.
    const int x = std::max<LONG>(work.left, work.left + (work.right - work.left - width) / 2);
    const int y = std::max<LONG>(work.top, work.top + (work.bottom - work.top - height) / 2);
    SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    KeepBounds();
  }

  // Where the user (or the system) put the window becomes the form's bounds, so that a later
  // change of size does not move the window back.
  void KeepBounds() {
    if (!TopLevel() || IsIconic(hwnd_)) return;
    RECT client;
    GetClientRect(hwnd_, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd_, &origin);
    if (origin.x == form_.Left() && origin.y == form_.Top() && client.right == form_.Width() &&
        client.bottom == form_.Height()) {
      return;
    }
    syncing_ = true;
    form_.SetBounds(origin.x, origin.y, client.right, client.bottom);
    syncing_ = false;
  }

  void KeepState(TWindowState state) {
    if (!TopLevel() || form_.WindowState() == state) return;
    syncing_ = true;
    form_.SetWindowState(state);
    syncing_ = false;
  }

  TForm& form_;
  HWND tooltip_ = nullptr;
  HICON bigIcon_ = nullptr;
  HICON smallIcon_ = nullptr;
  HFONT tipFont_ = nullptr;
  bool shown_ = false;
  // Bringing the form in step with its window: the window needs no change.
  bool syncing_ = false;
  std::wstring tipText_;
};

class LabelPeer final : public Win32Peer {
 public:
  using Win32Peer::Win32Peer;

  void Update(Aspect aspect) override {
    if (hwnd_ != nullptr && aspect == Aspect::Caption) {
      // The alignment changes with the caption.
      const LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
      SetWindowLongPtrW(
          hwnd_, GWL_STYLE,
          (style & ~LONG_PTR{SS_TYPEMASK | SS_CENTERIMAGE}) | static_cast<LONG_PTR>(Alignment()));
      InvalidateRect(hwnd_, nullptr, TRUE);
    }
    Win32Peer::Update(aspect);
  }

  HBRUSH ControlColor(HDC dc) override {
    SetTextColor(dc, ResolveColor(EffectiveFont(control_).color));
    const COLORREF background = ParentColor();
    SetBkColor(dc, background);
    return brush_.Get(background);
  }

 protected:
  // SS_NOTIFY: the label takes the mouse, so that its own hint shows over it.
  void Prepare(Params& p) override {
    p.windowClass = L"STATIC";
    p.style |= SS_NOPREFIX | SS_NOTIFY | Alignment();
  }

 private:
  DWORD Alignment() const {
    const auto* label = dynamic_cast<const TLabel*>(&control_);
    if (label == nullptr) return SS_LEFT;
    DWORD style = label->Alignment() == TAlignment::taCenter ? SS_CENTER : SS_LEFT;
    if (label->CenterVertically()) style |= SS_CENTERIMAGE;
    return style;
  }
};

class ComboBoxPeer final : public Win32Peer {
 public:
  explicit ComboBoxPeer(TCustomComboBox& combo) : Win32Peer(combo), combo_(combo) {}

  void Update(Aspect aspect) override {
    if (hwnd_ == nullptr) return;
    switch (aspect) {
      case Aspect::Items:
        SendMessageW(hwnd_, CB_RESETCONTENT, 0, 0);
        for (const std::string& item : combo_.Items()) {
          SendMessageW(hwnd_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
        }
        Update(Aspect::ItemIndex);
        return;
      case Aspect::ItemIndex:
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
    p.style |= CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
  }
  RECT WindowRect() const override {
    RECT r = Win32Peer::WindowRect();
    r.bottom += kComboListHeight;
    return r;
  }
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

// A push button whose caption is drawn in the control's font colour.
class ButtonPeer final : public Win32Peer {
 public:
  explicit ButtonPeer(TButton& button) : Win32Peer(button), button_(button) {}

  void Command(WORD code) override {
    if (code == BN_CLICKED) button_.Click();
  }

  bool DrawItem(const DRAWITEMSTRUCT& item) override {
    HDC dc = item.hDC;
    RECT face = item.rcItem;
    const bool pushed = (item.itemState & ODS_SELECTED) != 0;
    DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
    RECT text = item.rcItem;
    if (pushed) OffsetRect(&text, 1, 1);
    const std::wstring caption = Wide(button_.Caption());
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    const int saved = SaveDC(dc);
    SelectObject(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    if ((item.itemState & ODS_DISABLED) != 0) {
      // The engraved look of disabled text.
      RECT highlight = text;
      OffsetRect(&highlight, 1, 1);
      SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
      DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &highlight, format);
      SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    } else {
      SetTextColor(dc, ResolveColor(EffectiveFont(button_).color));
    }
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, format);
    RestoreDC(dc, saved);
    if ((item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_NOFOCUSRECT) == 0) {
      RECT focus = item.rcItem;
      InflateRect(&focus, -4, -4);
      DrawFocusRect(dc, &focus);
    }
    return true;
  }

 protected:
  void Prepare(Params& p) override {
    p.windowClass = L"BUTTON";
    p.style |= BS_OWNERDRAW | WS_TABSTOP;
  }

  bool Own(Message& m) override {
    // An owner-drawn button turns the second click of a double click into a notification of
    // its own; here it is a click like the first.
    if (m.msg == WM_LBUTTONDBLCLK) {
      m.result = CallDefault(WM_LBUTTONDOWN, m.wParam, m.lParam);
      return true;
    }
    return Win32Peer::Own(m);
  }

 private:
  TButton& button_;
};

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

class ImagePeer final : public Win32Peer {
 public:
  explicit ImagePeer(TImage& image) : Win32Peer(image), image_(image) {}

  void Update(Aspect aspect) override {
    if (hwnd_ == nullptr) return;
    if (aspect == Aspect::Picture) {
      bitmap_ = ResourceBitmap(image_.Picture());
      InvalidateRect(hwnd_, nullptr, FALSE);
      return;
    }
    Win32Peer::Update(aspect);
  }

 protected:
  void Created() override { bitmap_ = ResourceBitmap(image_.Picture()); }

  bool Own(Message& m) override {
    switch (m.msg) {
      case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd_, &ps);
        Paint(dc);
        EndPaint(hwnd_, &ps);
        m.result = 0;
        return true;
      }
      case WM_PRINTCLIENT:
        Paint(reinterpret_cast<HDC>(m.wParam));
        m.result = 0;
        return true;
      case WM_ERASEBKGND:
        if (bitmap_ == nullptr) break;
        m.result = 1;  // the picture covers it all
        return true;
      case WM_SETCURSOR:
        if (!image_.HandCursor() || LOWORD(m.lParam) != HTCLIENT) break;
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        m.result = TRUE;
        return true;
      default:
        break;
    }
    return Win32Peer::Own(m);
  }

 private:
  void Paint(HDC dc) {
    RECT rc;
    GetClientRect(hwnd_, &rc);
    if (bitmap_ == nullptr) {
      FillRect(dc, &rc, brush_.Get(ResolveColor(image_.Color())));
      return;
    }
    BITMAP info{};
    GetObjectW(bitmap_, sizeof(info), &info);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, bitmap_);
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, 0, 0, rc.right, rc.bottom, source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
  }

  TImage& image_;
  HBITMAP bitmap_ = nullptr;
};

std::vector<std::string> SplitLines(const std::string& text) {
  // As the window library reads a text into lines: CR LF, CR or LF ends a line, and a break at
  // the very end starts no further line.
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

// Columns a line takes at most, in average character widths: a character beyond ASCII is a
// wide one, and a tab may reach as far as a whole tab stop. Cheap enough for every line of a
// long record, where measuring each with the font is not.
int Columns(const std::string& line) {
  int columns = 0;
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\t') {
      columns += kTabColumns;
    } else if (byte < 0x80) {
      ++columns;
    } else if (byte >= 0xC0) {
      columns += 2;  // the first byte of a character's UTF-8 sequence
    }
  }
  return columns;
}

// A multi-line text. While the memo is read-only, its window is a light view of our own that
// paints only the lines in sight straight from the memo: the system's edit control takes
// seconds to take in a record of a hundred thousand lines, and as long for every change of
// the whole text. Once the user may edit, the window is the system's edit control, given the
// whole text once.
class MemoPeer final : public Win32Peer {
 public:
  explicit MemoPeer(TMemo& memo) : Win32Peer(memo), memo_(memo) {}

  void Update(Aspect aspect) override {
    if (hwnd_ == nullptr) return;
    switch (aspect) {
      case Aspect::Caption:
        return;  // the text is the lines
      case Aspect::Lines:
        if (viewing_) {
          ViewLinesChanged();
        } else {
          SetAllText();
        }
        return;
      case Aspect::LineAppended:
        if (viewing_) {
          ViewLineAppended();
        } else {
          AppendLine();
        }
        return;
      case Aspect::ReadOnly:
        if (memo_.ReadOnly() != viewing_) Rebuild();
        return;
      case Aspect::Color:
        InvalidateRect(hwnd_, nullptr, TRUE);
        return;
      case Aspect::Enabled:
        Win32Peer::Update(aspect);
        // The view greys its text itself.
        if (viewing_) InvalidateRect(hwnd_, nullptr, FALSE);
        return;
      case Aspect::Font:
        Win32Peer::Update(aspect);
        if (viewing_) {
          Measure();
          InvalidateRect(hwnd_, nullptr, FALSE);
        }
        return;
      default:
        Win32Peer::Update(aspect);
    }
  }

  void Command(WORD code) override {
    if (code != EN_CHANGE || updating_ || viewing_) return;
    const int length = GetWindowTextLengthW(hwnd_);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd_, text.data(), length + 1)));
    memo_.UserEdited(SplitLines(Narrow(text)));
  }

 protected:
  void Prepare(Params& p) override {
    viewing_ = memo_.ReadOnly();
    verticalBar_ = memo_.ScrollBars() != TScrollStyle::ssNone;
    horizontalBar_ = memo_.ScrollBars() == TScrollStyle::ssBoth;
    if (verticalBar_) p.style |= WS_VSCROLL;
    if (horizontalBar_) p.style |= WS_HSCROLL;
    if (memo_.Bordered()) p.exStyle |= WS_EX_CLIENTEDGE;
    if (viewing_) return;
    p.windowClass = L"EDIT";
    p.style |=
        ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL | ES_WANTRETURN | WS_TABSTOP;
  }
  std::wstring WindowText() const override { return {}; }
  void Created() override {
    if (viewing_) {
      // A new window's bars know nothing yet.
      verticalState_ = BarState{};
      horizontalState_ = BarState{};
      Measure();
      return;
    }
    SendMessageW(hwnd_, EM_SETLIMITTEXT, kMemoTextLimit, 0);
    SetAllText();
  }

  bool Own(Message& m) override {
    if (!viewing_) return Win32Peer::Own(m);
    switch (m.msg) {
      case WM_PAINT: {
        if (horizontalDue_) ScrollTo(top_, left_);
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd_, &ps);
        const bool widened = Paint(dc, ps.rcPaint);
        EndPaint(hwnd_, &ps);
        if (widened) SetHorizontalBar();
        DrawBars();
        m.result = 0;
        return true;
      }
      case WM_PRINTCLIENT:
        if (horizontalDue_) ScrollTo(top_, left_);
        if (Paint(reinterpret_cast<HDC>(m.wParam), ClientRect())) SetHorizontalBar();
        DrawBars();
        m.result = 0;
        return true;
      case WM_ERASEBKGND:
        m.result = 1;  // the painting covers every pixel, line by line
        return true;
      case WM_SIZE:
        ScrollTo(top_, left_);
        break;
      case WM_VSCROLL:
        ScrollTo(ScrollTarget(SB_VERT, LOWORD(m.wParam), top_, 1, PageLines()), left_);
        UpdateWindow(hwnd_);
        m.result = 0;
        return true;
      case WM_HSCROLL:
        ScrollTo(top_, ScrollTarget(SB_HORZ, LOWORD(m.wParam), left_, charWidth_,
                                    std::max<int>(1, ClientRect().right)));
        UpdateWindow(hwnd_);
        m.result = 0;
        return true;
      case WM_MOUSEWHEEL:
        Wheel(GET_WHEEL_DELTA_WPARAM(m.wParam));
        m.result = 0;
        return true;
      case WM_KEYDOWN:
        if (!Key(m.wParam)) break;
        m.result = 0;
        return true;
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
        // As the edit control does: the keys and the wheel then scroll the view.
        SetFocus(hwnd_);
        break;
      case WM_GETFONT:
        m.result = reinterpret_cast<LRESULT>(font_);
        return true;
      default:
        break;
    }
    return Win32Peer::Own(m);
  }

 private:
  // The other kind of window in the same place among its siblings, with the same first line
  // in sight; the tool tip follows the new window (Destroy and Create take care of it).
  void Rebuild() {
    const int top =
        viewing_ ? top_ : static_cast<int>(SendMessageW(hwnd_, EM_GETFIRSTVISIBLELINE, 0, 0));
    HWND above = GetWindow(hwnd_, GW_HWNDPREV);
    const bool focused = GetFocus() == hwnd_;
    Destroy();
    Create();
    if (hwnd_ == nullptr) return;
    SetWindowPos(hwnd_, above != nullptr ? above : HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (viewing_) {
      ScrollTo(top, 0);
    } else {
      SendMessageW(hwnd_, EM_LINESCROLL, 0, top);
    }
    if (focused) SetFocus(hwnd_);
  }

  void SetAllText() {
    const std::vector<std::string>& lines = memo_.Lines();
    std::size_t size = 0;
    for (const std::string& line : lines) size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) text += "\r\n";
      text += lines[i];
    }
    const std::wstring wide = Wide(text);
    const bool outer = updating_;
    updating_ = true;
    SetWindowTextW(hwnd_, wide.c_str());
    updating_ = outer;
  }

  void AppendLine() {
    if (memo_.Lines().empty()) return;
    std::string piece = memo_.Count() > 1 ? "\r\n" : "";
    piece += memo_.Lines().back();
    const std::wstring wide = Wide(piece);
    const int end = GetWindowTextLengthW(hwnd_);
    const bool outer = updating_;
    updating_ = true;
    SendMessageW(hwnd_, EM_SETSEL, end, end);
    SendMessageW(hwnd_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(wide.c_str()));
    updating_ = outer;
  }

  // ---- The view ----

  HGDIOBJ Font() const { return font_ != nullptr ? font_ : GetStockObject(DEFAULT_GUI_FONT); }

  RECT ClientRect() const {
    RECT rc{};
    GetClientRect(hwnd_, &rc);
    return rc;
  }

  void Measure() {
    HDC dc = GetDC(hwnd_);
    const HGDIOBJ old = SelectObject(dc, Font());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    lineHeight_ = std::max<int>(1, metrics.tmHeight);
    charWidth_ = std::max<int>(1, metrics.tmAveCharWidth);
    measuredWidth_ = 0;
    ScrollTo(top_, left_);
  }

  int LineWidth(HDC dc, const std::wstring& text) const {
    const int length = static_cast<int>(text.size());
    if (text.find(L'\t') != std::wstring::npos) {
      return LOWORD(GetTabbedTextExtentW(dc, text.c_str(), length, 0, nullptr));
    }
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), length, &size);
    return size.cx;
  }

  int PageLines() const { return std::max<int>(1, ClientRect().bottom / lineHeight_); }
  int MaxTop() const { return std::max(0, memo_.Count() - PageLines()); }

  // The width of the widest line: an upper bound from the lines' columns, known once asked
  // for after a change of the whole text, unless a line painted so far is wider still.
  int ContentWidth() {
    if (!columnsKnown_) {
      maxColumns_ = 0;
      for (const std::string& line : memo_.Lines()) {
        maxColumns_ = std::max(maxColumns_, Columns(line));
      }
      columnsKnown_ = true;
    }
    return std::max(maxColumns_ * charWidth_, measuredWidth_) + 2 * kTextMargin;
  }
  int MaxLeft() { return std::max(0, ContentWidth() - static_cast<int>(ClientRect().right)); }

  struct BarState {
    int max = -1;
    int page = -1;
    int pos = -1;
    bool drawn = true;
    bool operator==(const BarState& other) const {
      return max == other.max && page == other.page && pos == other.pos;
    }
  };

  static SCROLLINFO InfoOf(const BarState& state) {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    // Shown even when everything fits, as the edit control shows them.
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    info.nMax = state.max;
    info.nPage = static_cast<UINT>(state.page);
    info.nPos = state.pos;
    return info;
  }

  // The bar takes the state at once but is drawn with the next painting, which follows every
  // change that moves a bar: drawing a bar costs milliseconds under Wine, and lines come in
  // bursts.
  void SetBar(int bar, BarState state, BarState& last) {
    if (state == last) return;
    last = state;
    last.drawn = false;
    const SCROLLINFO info = InfoOf(state);
    SetScrollInfo(hwnd_, bar, &info, FALSE);
  }

  void DrawBars() {
    const bool visible = IsWindowVisible(hwnd_) != FALSE;
    for (auto [bar, state] : {std::pair{SB_VERT, &verticalState_}, {SB_HORZ, &horizontalState_}}) {
      if (state->drawn) continue;
      state->drawn = true;
      // A window shown later is drawn whole.
      if (!visible) continue;
      const SCROLLINFO info = InfoOf(*state);
      SetScrollInfo(hwnd_, bar, &info, TRUE);
    }
  }

  void SetVerticalBar() {
    if (!verticalBar_) return;
    SetBar(SB_VERT, BarState{std::max(0, memo_.Count() - 1), PageLines(), top_}, verticalState_);
  }

  void SetHorizontalBar() {
    horizontalDue_ = false;
    if (!horizontalBar_) return;
    SetBar(SB_HORZ, BarState{ContentWidth() - 1, std::max<int>(0, ClientRect().right), left_},
           horizontalState_);
  }

  // Brings `top` (a line) and `left` (pixels) within reach, moves what is on the screen and
  // sets the bars.
  void ScrollTo(int top, int left) {
    top = std::clamp(top, 0, MaxTop());
    left = std::clamp(left, 0, MaxLeft());
    const long long dy = static_cast<long long>(top_ - top) * lineHeight_;
    const int dx = left_ - left;
    top_ = top;
    left_ = left;
    if (dy != 0 || dx != 0) {
      const RECT client = ClientRect();
      // A part not painted yet would move with the pixels but stay marked where it was.
      if (IsWindowVisible(hwnd_) && !GetUpdateRect(hwnd_, nullptr, FALSE) &&
          std::abs(dy) < client.bottom && std::abs(dx) < client.right) {
        ScrollWindowEx(hwnd_, dx, static_cast<int>(dy), nullptr, nullptr, nullptr, nullptr,
                       SW_INVALIDATE);
      } else {
        InvalidateRect(hwnd_, nullptr, FALSE);
      }
    }
    SetVerticalBar();
    SetHorizontalBar();
  }

  // Where a scroll bar's request leads, in its units (lines down, pixels across).
  int ScrollTarget(int bar, WORD code, int position, int line, int page) const {
    switch (code) {
      case SB_LINEUP:
        return position - line;
      case SB_LINEDOWN:
        return position + line;
      case SB_PAGEUP:
        return position - page;
      case SB_PAGEDOWN:
        return position + page;
      case SB_TOP:
        return 0;
      case SB_BOTTOM:
        return std::numeric_limits<int>::max();
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: {
        // The message carries 16 bits of the position; a record has more lines than that.
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_TRACKPOS;
        return GetScrollInfo(hwnd_, bar, &info) ? info.nTrackPos : position;
      }
      default:
        return position;
    }
  }

  void Wheel(int delta) {
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // Fine-grained wheels send parts of a notch; they add up to one.
    wheelDelta_ += delta;
    const int notches = wheelDelta_ / WHEEL_DELTA;
    if (notches == 0) return;
    wheelDelta_ -= notches * WHEEL_DELTA;
    const int step = lines == WHEEL_PAGESCROLL ? PageLines() : static_cast<int>(lines);
    ScrollTo(top_ - notches * step, left_);
    UpdateWindow(hwnd_);
  }

  bool Key(WPARAM key) {
    constexpr int kFar = std::numeric_limits<int>::max();
    const bool control = GetKeyState(VK_CONTROL) < 0;
    switch (key) {
      case VK_UP:
        ScrollTo(top_ - 1, left_);
        break;
      case VK_DOWN:
        ScrollTo(top_ + 1, left_);
        break;
      case VK_PRIOR:
        ScrollTo(top_ - PageLines(), left_);
        break;
      case VK_NEXT:
        ScrollTo(top_ + PageLines(), left_);
        break;
      case VK_HOME:
        ScrollTo(control ? 0 : top_, 0);
        break;
      case VK_END:
        ScrollTo(control ? kFar : top_, control ? left_ : kFar);
        break;
      case VK_LEFT:
        ScrollTo(top_, left_ - charWidth_);
        break;
      case VK_RIGHT:
        ScrollTo(top_, left_ + charWidth_);
        break;
      default:
        return false;
    }
    UpdateWindow(hwnd_);
    return true;
  }

  void InvalidateLine(int index) {
    const long long row = static_cast<long long>(index) - top_;
    if (row < 0 || row > PageLines()) return;
    const int y = static_cast<int>(row) * lineHeight_;
    RECT rc{0, y, ClientRect().right, y + lineHeight_};
    InvalidateRect(hwnd_, &rc, FALSE);
  }

  // The first line in sight stays, unless the text no longer reaches it; the width of the
  // lines is worked out when next needed, so that many changes in a row cost little.
  void ViewLinesChanged() {
    columnsKnown_ = false;
    measuredWidth_ = 0;
    horizontalDue_ = true;
    top_ = std::clamp(top_, 0, MaxTop());
    SetVerticalBar();
    InvalidateRect(hwnd_, nullptr, FALSE);
  }

  // The end of the text comes into sight, as the caret of an edit control after its selection
  // at the end was replaced.
  void ViewLineAppended() {
    const int count = memo_.Count();
    if (count == 0) return;
    const std::string& line = memo_.Lines().back();
    if (columnsKnown_) maxColumns_ = std::max(maxColumns_, Columns(line));
    HDC dc = GetDC(hwnd_);
    const HGDIOBJ old = SelectObject(dc, Font());
    const int width = LineWidth(dc, Wide(line));
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    measuredWidth_ = std::max(measuredWidth_, width);
    const int client = ClientRect().right;
    const int caret = kTextMargin + width;
    int left = left_;
    if (caret < left_ || caret > left_ + client) {
      left = caret <= client ? 0 : caret - client + kTextMargin;
    }
    const int top = count - 1 - top_ >= PageLines() ? count - PageLines() : top_;
    ScrollTo(top, left);
    InvalidateLine(count - 1);
  }

  // Paints the lines that meet `area`, in the memo's font and colours; true when a line
  // turned out wider than the horizontal range allowed for.
  bool Paint(HDC dc, const RECT& area) {
    const int saved = SaveDC(dc);
    SelectObject(dc, Font());
    SetTextColor(dc, IsWindowEnabled(hwnd_) ? ResolveColor(EffectiveFont(control_).color)
                                            : GetSysColor(COLOR_GRAYTEXT));
    const COLORREF background = ResolveColor(control_.Color());
    SetBkColor(dc, background);
    SetBkMode(dc, OPAQUE);
    const std::vector<std::string>& lines = memo_.Lines();
    const int first = top_ + std::max<int>(0, area.top / lineHeight_);
    const int rows = static_cast<int>((area.bottom + lineHeight_ - 1) / lineHeight_);
    const int end = std::min(memo_.Count(), top_ + rows);
    const int x = kTextMargin - left_;
    int widest = 0;
    for (int i = first; i < end; ++i) {
      const int y = (i - top_) * lineHeight_;
      RECT row{area.left, y, area.right, y + lineHeight_};
      const std::wstring text = Wide(lines[static_cast<std::size_t>(i)]);
      const int length = static_cast<int>(text.size());
      if (text.find(L'\t') == std::wstring::npos) {
        ExtTextOutW(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &row, text.c_str(),
                    static_cast<UINT>(length), nullptr);
      } else {
        FillRect(dc, &row, brush_.Get(background));
        TabbedTextOutW(dc, x, y, text.c_str(), length, 0, nullptr, x);
      }
      widest = std::max(widest, LineWidth(dc, text));
    }
    RECT rest{area.left, std::max<LONG>(area.top, (end - top_) * lineHeight_), area.right,
              area.bottom};
    if (rest.top < rest.bottom) FillRect(dc, &rest, brush_.Get(background));
    RestoreDC(dc, saved);
    if (widest + 2 * kTextMargin <= ContentWidth()) return false;
    measuredWidth_ = widest;
    return true;
  }

  TMemo& memo_;
  // The peer's own changes of the text are not the user's.
  bool updating_ = false;
  // The window is the view rather than the edit control.
  bool viewing_ = false;
  bool verticalBar_ = false;
  bool horizontalBar_ = false;
  int top_ = 0;   // the first line in sight
  int left_ = 0;  // pixels scrolled off to the left
  int lineHeight_ = 1;
  int charWidth_ = 1;
  int maxColumns_ = 0;
  bool columnsKnown_ = false;
  // The widest line painted or appended since the whole text last changed.
  int measuredWidth_ = 0;
  // The horizontal bar waits for the width of the lines.
  bool horizontalDue_ = false;
  int wheelDelta_ = 0;
  // What the bars were last told.
  BarState verticalState_;
  BarState horizontalState_;
};

std::unique_ptr<Win32Peer> MakePeer(TControl& control) {
  switch (control.Kind()) {
    case ControlKind::Form:
      if (auto* form = dynamic_cast<TForm*>(&control)) return std::make_unique<FormPeer>(*form);
      break;
    case ControlKind::Label:
      return std::make_unique<LabelPeer>(control);
    case ControlKind::ComboBox:
      if (auto* combo = dynamic_cast<TCustomComboBox*>(&control)) {
        return std::make_unique<ComboBoxPeer>(*combo);
      }
      break;
    case ControlKind::Button:
      if (auto* button = dynamic_cast<TButton*>(&control)) {
        return std::make_unique<ButtonPeer>(*button);
      }
      break;
    case ControlKind::UpDown:
      if (auto* upDown = dynamic_cast<TUpDown*>(&control)) {
        return std::make_unique<UpDownPeer>(*upDown);
      }
      break;
    case ControlKind::TrackBar:
      if (auto* bar = dynamic_cast<TTrackBar*>(&control)) {
        return std::make_unique<TrackBarPeer>(*bar);
      }
      break;
    case ControlKind::ScrollBar:
      if (auto* bar = dynamic_cast<TScrollBar*>(&control)) {
        return std::make_unique<ScrollBarPeer>(*bar);
      }
      break;
    case ControlKind::Image:
      if (auto* image = dynamic_cast<TImage*>(&control)) {
        return std::make_unique<ImagePeer>(*image);
      }
      break;
    case ControlKind::Memo:
      if (auto* memo = dynamic_cast<TMemo*>(&control)) return std::make_unique<MemoPeer>(*memo);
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
  return peer->Route(msg, wParam, lParam);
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

}  // namespace

std::string EffectiveHint(const TControl& control) {
  const TControl* decides = &control;
  while (decides->ParentShowHint() && decides->Parent() != nullptr) decides = decides->Parent();
  if (!decides->ShowHint()) return {};
  for (const TControl* c = &control; c != nullptr; c = c->Parent()) {
    if (!c->Hint().empty()) return c->Hint();
  }
  return {};
}

std::unique_ptr<WindowPeer> Win32WindowSystem::CreatePeer(TControl& control) {
  RegisterWindowClass();
  std::unique_ptr<Win32Peer> peer = MakePeer(control);
  peer->Create();
  return peer;
}

void Win32WindowSystem::SetCapture(TWinControl& control) {
  if (WindowPeer* peer = control.Peer()) ::SetCapture(reinterpret_cast<HWND>(peer->Handle()));
}

void Win32WindowSystem::ReleaseCapture() { ::ReleaseCapture(); }

void Win32WindowSystem::StartWindowDrag(TForm& form, int x, int y) {
  ::ReleaseCapture();
  WindowPeer* peer = form.Peer();
  if (peer == nullptr) return;
  // The system's move command as if the caption had been pressed: the window follows the
  // pointer until the button is released.
  SendMessageW(reinterpret_cast<HWND>(peer->Handle()), WM_SYSCOMMAND, SC_MOVE | HTCAPTION,
               MAKELPARAM(x, y));
}

}  // namespace platform::win32
