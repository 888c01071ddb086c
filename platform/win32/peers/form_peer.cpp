// The window of a form: a top-level window with its icons, its tool tip and its states.

#include <algorithm>

#include "platform/ui/application.h"
#include "platform/win32/peers/peer.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/window_system.h"

namespace platform::win32 {

namespace {

// Tips wider than this break into lines; it also lets "\r\n" in a hint start a new line.
constexpr int kTipMaxWidth = 600;

class FormPeer final : public Win32Peer {
 public:
  explicit FormPeer(TForm& form) : Win32Peer(form), form_(form) {}
  // The window goes before the icons and the tip's font that it shows.
  ~FormPeer() override { Destroy(); }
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
  UniqueIcon bigIcon_;
  UniqueIcon smallIcon_;
  UniqueFont tipFont_;
  bool shown_ = false;
  // Bringing the form in step with its window: the window needs no change.
  bool syncing_ = false;
  std::wstring tipText_;
};

}  // namespace

std::unique_ptr<Win32Peer> MakeFormPeer(TForm& form) { return std::make_unique<FormPeer>(form); }

}  // namespace platform::win32
