// The window of a form: a top-level window with its icons, its tool tip and its states.

#include <algorithm>
#include <vector>

#include "platform/ui/application.h"
#include "platform/win32/peers/peer.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/window_system.h"

namespace platform::win32 {

namespace {

// Tips wider than this break into lines; it also lets "\r\n" in a hint start a new line.
constexpr int kTipMaxWidth = 600;

bool OwnedBy(HWND window, HWND owner) {
  for (HWND h = GetWindow(window, GW_OWNER); h != nullptr; h = GetWindow(h, GW_OWNER)) {
    if (h == owner) return true;
  }
  return false;
}

// While a form is modal, the other top-level windows of the thread are disabled, as around the
// system's own dialogs; the form and the windows it owns stay usable. Each modal form holds the
// windows it disabled, and gives back only those: a window the program had disabled itself
// stays as the program left it. What the program says of a held window meanwhile is kept for
// the end: disabled, it is no longer held; enabled, it is held until the modal form that
// would disable it ends.
class ModalHolds {
 public:
  static void Begin(HWND form) {
    Frame frame{form, {}};
    EnumThreadWindows(GetCurrentThreadId(), Collect, reinterpret_cast<LPARAM>(&frame));
    for (HWND window : frame.held) EnableWindow(window, FALSE);
    Frames().push_back(std::move(frame));
  }

  // The windows are enabled before the form hides, so that the system activates one of the
  // program's windows rather than another program's.
  static void End(HWND form) {
    auto& frames = Frames();
    const auto found = std::find_if(frames.begin(), frames.end(),
                                    [form](const Frame& frame) { return frame.form == form; });
    if (found == frames.end()) return;
    const std::vector<HWND> held = std::move(found->held);
    frames.erase(found);
    for (HWND window : held) {
      if (IsWindow(window) && !Held(window)) EnableWindow(window, TRUE);
    }
  }

  // The program enables or disables a top-level window; true when a modal form holds it, which
  // then keeps it disabled for now.
  static bool ProgramSets(HWND window, bool enabled) {
    auto& frames = Frames();
    for (Frame& frame : frames) {
      const auto found = std::find(frame.held.begin(), frame.held.end(), window);
      if (found == frame.held.end()) continue;
      if (enabled) return true;
      frame.held.erase(found);
      return false;
    }
    if (!enabled) return false;
    for (Frame& frame : frames) {
      if (Disables(frame.form, window)) {
        frame.held.push_back(window);
        return true;
      }
    }
    return false;
  }

  static void Forget(HWND window) {
    for (Frame& frame : Frames()) std::erase(frame.held, window);
  }

 private:
  struct Frame {
    HWND form;
    std::vector<HWND> held;
  };

  // Outermost modal form first.
  static std::vector<Frame>& Frames() {
    static std::vector<Frame> frames;
    return frames;
  }

  static bool Disables(HWND form, HWND window) { return window != form && !OwnedBy(window, form); }

  static bool Held(HWND window) {
    for (const Frame& frame : Frames()) {
      if (std::find(frame.held.begin(), frame.held.end(), window) != frame.held.end()) return true;
    }
    return false;
  }

  // The enabled windows: those on the screen, and the program's forms also while hidden (one
  // shown during the modal form must not take the input).
  static BOOL CALLBACK Collect(HWND window, LPARAM data) {
    auto& frame = *reinterpret_cast<Frame*>(data);
    if (Disables(frame.form, window) && IsWindowEnabled(window) &&
        (IsWindowVisible(window) || PeerOfWindow(window) != nullptr)) {
      frame.held.push_back(window);
    }
    return TRUE;
  }
};

class FormPeer final : public Win32Peer {
 public:
  explicit FormPeer(TForm& form) : Win32Peer(form), form_(form) {}
  // The window goes before the icons and the tip's font that it shows.
  ~FormPeer() override {
    if (hwnd_ != nullptr) {
      if (holding_) ModalHolds::End(hwnd_);
      ModalHolds::Forget(hwnd_);
    }
    Destroy();
  }
  HWND Tooltip() const override { return tooltip_; }

  void Update(Aspect aspect) override {
    if (hwnd_ == nullptr) return;
    switch (aspect) {
      case Aspect::Visible:
        if (form_.Visible()) {
          Show();
        } else {
          if (holding_) {
            holding_ = false;
            ModalHolds::End(hwnd_);
          }
          ShowWindow(hwnd_, SW_HIDE);
        }
        return;
      case Aspect::WindowState:
        if (syncing_ || !IsWindowVisible(hwnd_)) return;
        switch (form_.WindowState()) {
          case TWindowState::wsMinimized:
            if (!IsIconic(hwnd_)) ShowWindow(hwnd_, SW_MINIMIZE);
            break;
          case TWindowState::wsMaximized:
            if (!IsZoomed(hwnd_)) ShowWindow(hwnd_, SW_MAXIMIZE);
            break;
          case TWindowState::wsNormal:
            // Not SW_RESTORE: from the taskbar, a window maximised before comes back maximised.
            if (IsIconic(hwnd_) || IsZoomed(hwnd_)) ShowWindow(hwnd_, SW_SHOWNORMAL);
            break;
        }
        return;
      case Aspect::Enabled:
        if (TopLevel() && ModalHolds::ProgramSets(hwnd_, form_.Enabled())) return;
        break;
      case Aspect::CloseItem:
        GreyCloseItem();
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
      if (form_.BorderStyle() == TFormBorderStyle::bsNone) {
        // Borderless windows keep the taskbar's minimise and restore and its window menu.
        p.style = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX;
      } else {
        p.style = WS_OVERLAPPED | WS_CAPTION;
        if (form_.BorderStyle() == TFormBorderStyle::bsSizeable) p.style |= WS_THICKFRAME;
        // The caption's buttons come with the system menu: without it there are none.
        const TBorderIcons& icons = form_.BorderIcons();
        if (icons.systemMenu) {
          p.style |= WS_SYSMENU;
          if (icons.minimize) p.style |= WS_MINIMIZEBOX;
          if (icons.maximize) p.style |= WS_MAXIMIZEBOX;
        }
      }
      if (form_.OwnerForm() != nullptr && form_.OwnerForm() != &form_) {
        p.owner = reinterpret_cast<HWND>(form_.OwnerForm()->Handle());
      }
    }
    p.style |= WS_CLIPCHILDREN;
    p.style &= ~WS_VISIBLE;  // shown once built
  }

  // A borderless window has no caption bar to show its caption: its text, which the taskbar
  // shows, is the application's title. A window with a caption bar shows its own caption.
  std::wstring WindowText() const override {
    if (TopLevel() && form_.BorderStyle() == TFormBorderStyle::bsNone &&
        !Application().Title.empty()) {
      return Wide(Application().Title);
    }
    return Wide(form_.Caption());
  }

  void Created() override {
    LoadIcons();
    if (TopLevel()) {
      tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                 WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
      if (tooltip_ == nullptr) {
        const DWORD code = GetLastError();
        throw SystemFailure("Cannot create the tool tip of " + NameOf(form_), code);
      }
      SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, kTipMaxWidth);
      // The system's font for tips, in its Japanese character set: the hints are Japanese.
      NONCLIENTMETRICSW metrics{};
      metrics.cbSize = sizeof(metrics);
      SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
      metrics.lfStatusFont.lfCharSet = SHIFTJIS_CHARSET;
      tipFont_.Reset(CreateFontIndirectW(&metrics.lfStatusFont));
      SendMessageW(tooltip_, WM_SETFONT, reinterpret_cast<WPARAM>(tipFont_.Get()), FALSE);
    }
    GreyCloseItem();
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
          break;
        }
        if (m.wParam == SIZE_RESTORED) {
          KeepState(TWindowState::wsNormal);
        } else if (m.wParam == SIZE_MAXIMIZED) {
          KeepState(TWindowState::wsMaximized);
        }
        {
          const HWND hwnd = hwnd_;
          ReportSize();
          // The report's handler may have destroyed the form, and this peer with it.
          if (PeerOfWindow(hwnd) != this) return true;
        }
        break;
      case WM_ACTIVATE:
        if (LOWORD(m.wParam) != WA_INACTIVE) {
          const HWND hwnd = hwnd_;
          form_.Activated();
          // The handler may have destroyed the form.
          if (PeerOfWindow(hwnd) != this) return true;
        }
        break;
      case WM_SYSCOMMAND:
        // Alt+F4 too: the greyed Close item closes nothing.
        if ((m.wParam & 0xFFF0) == SC_CLOSE && !form_.CloseItemEnabled()) {
          m.result = 0;
          return true;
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
      return UniqueIcon(
          static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), name.c_str(), IMAGE_ICON,
                                        GetSystemMetrics(cx), GetSystemMetrics(cy), 0)));
    };
    // Without the resource the window keeps the system's default icon.
    bigIcon_ = load(SM_CXICON, SM_CYICON);
    smallIcon_ = load(SM_CXSMICON, SM_CYSMICON);
    if (bigIcon_) {
      SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_.Get()));
    }
    if (smallIcon_) {
      SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.Get()));
    }
  }

  void Show() {
    if (!shown_) {
      shown_ = true;
      if (TopLevel() && form_.CenterOnFirstShow()) Center();
    }
    if (TopLevel() && form_.Modal() && !holding_) {
      holding_ = true;
      ModalHolds::Begin(hwnd_);
    }
    int command = SW_SHOW;
    if (form_.WindowState() == TWindowState::wsMinimized) command = SW_SHOWMINIMIZED;
    if (form_.WindowState() == TWindowState::wsMaximized) command = SW_SHOWMAXIMIZED;
    const HWND hwnd = hwnd_;
    const bool ready = Ready();
    if (command == SW_SHOWMAXIMIZED && TopLevel()) {
      ShowMaximised();
    } else {
      ShowWindow(hwnd_, command);
    }
    if (PeerOfWindow(hwnd) != this) return;  // a handler destroyed the form
    // Shown as its window is made, the form does not hold its peer yet and hears nothing of
    // the window's activation and size: they are reported here.
    if (!ready && GetActiveWindow() == hwnd_) form_.Activated();
    if (PeerOfWindow(hwnd) == this && !sizeReported_) ReportSize();
  }

  // Maximised over the work area of the window's monitor. Its normal place is that area too: a
  // system that leaves maximising to a window manager, and has none (a virtual display), still
  // shows the window over the whole area.
  void ShowMaximised() {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTOPRIMARY), &monitor);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    GetWindowPlacement(hwnd_, &placement);
    placement.rcNormalPosition = monitor.rcWork;
    placement.showCmd = SW_SHOWMAXIMIZED;
    SetWindowPlacement(hwnd_, &placement);
  }

  // The outer size, frame included; the form's bounds are its client area.
  void ReportSize() {
    if (IsIconic(hwnd_)) return;
    sizeReported_ = true;
    RECT window;
    GetWindowRect(hwnd_, &window);
    form_.Resized(FromScreen(window.right - window.left), FromScreen(window.bottom - window.top));
  }

  void GreyCloseItem() {
    if (form_.CloseItemEnabled()) return;
    // Without a system menu there is nothing to grey.
    if (HMENU menu = GetSystemMenu(hwnd_, FALSE)) {
      EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED);
    }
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
    // In the controls' pixels: a place that came from the form's own bounds gives them back.
    const int left = FromScreen(origin.x);
    const int top = FromScreen(origin.y);
    const int width = FromScreen(client.right);
    const int height = FromScreen(client.bottom);
    if (left == form_.Left() && top == form_.Top() && width == form_.Width() &&
        height == form_.Height()) {
      return;
    }
    syncing_ = true;
    form_.SetBounds(left, top, width, height);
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
  UniqueIcon bigIcon_;
  UniqueIcon smallIcon_;
  UniqueFont tipFont_;
  bool shown_ = false;
  bool sizeReported_ = false;
  // The form is modal, and other windows are disabled for it.
  bool holding_ = false;
  // Bringing the form in step with its window: the window needs no change.
  bool syncing_ = false;
  std::wstring tipText_;
};

}  // namespace

std::unique_ptr<Win32Peer> MakeFormPeer(TForm& form) { return std::make_unique<FormPeer>(form); }

}  // namespace platform::win32
