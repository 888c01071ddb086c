#pragma once
// The window behind a control on Win32 (internal to the Win32 back end): one window per
// control, kept in step with its state. Messages reach the control's WndProc; what it leaves goes
// to the window class's own procedure. What a child window tells its parent (commands,
// notifications, drawing, colours, scrolling) is handed back to the child's peer, which turns it
// into the control's own terms. Each kind of control has its peer in a file of its own.

#include <windows.h>
// <windows.h> must come first.
#include <commctrl.h>

#include <memory>
#include <string>

#include "platform/core/exception.h"
#include "platform/ui/controls.h"
#include "platform/ui/image.h"
#include "platform/ui/memo.h"
#include "platform/ui/std_controls.h"
#include "platform/ui/window_system.h"
#include "platform/win32/dpi.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/wide_text.h"

namespace platform::win32 {

inline constexpr wchar_t kWindowClass[] = L"MelodanWindow";

inline COLORREF ResolveColor(TColor color) {
  if (color < 0) return GetSysColor(color & 0xFF);
  return static_cast<COLORREF>(color);
}

inline const TFont& EffectiveFont(const TControl& control) { return control.EffectiveFont(); }

inline BYTE CharsetOf(const TFont& font) {
  return font.charset == TFontCharset::Ansi ? ANSI_CHARSET : SHIFTJIS_CHARSET;
}

// One brush per peer, made again only when the colour it paints changes.
class SolidBrush {
 public:
  HBRUSH Get(COLORREF color) {
    if (!brush_ || color != color_) {
      brush_.Reset(CreateSolidBrush(color));
      color_ = color;
    }
    return brush_.Get();
  }

 private:
  UniqueBrush brush_;
  COLORREF color_ = 0;
};

// Bitmaps of the program's resources by name, loaded once; null for the empty name. A name that
// the resources do not hold raises platform::Exception.
HBITMAP ResourceBitmap(const std::string& name);

// The exception for a failed call of the platform: what failed, and the platform's code of the
// failure (taken right after the call, before anything else can change it).
Exception SystemFailure(const std::string& what, DWORD code);

// A control as a message names it: its name, or its class when it has none.
std::string NameOf(const TControl& control);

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
  // Hands a mouse message of this window to the form's tool tip, which shows and hides the
  // control's hint by them.
  void RelayToTooltip(UINT msg, WPARAM wParam, LPARAM lParam) const;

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
    HWND owner = nullptr;  // a top-level window's owner
  };
  virtual void Prepare(Params& /*params*/) {}
  virtual void Created() {}
  virtual std::wstring WindowText() const { return Wide(control_.Caption()); }
  // The window's place in the screen's pixels (the control's bounds are at 96 per inch).
  virtual RECT WindowRect() const {
    return ToScreen(RECT{control_.Left(), control_.Top(), control_.Left() + control_.Width(),
                         control_.Top() + control_.Height()});
  }
  // Messages this kind of window handles itself; false leaves them to the class.
  virtual bool Own(Message& m);
  void Destroy();
  // The colours of a control that lies on its parent: its font colour on the parent's colour.
  HBRUSH ColorsOnParent(HDC dc) {
    SetTextColor(dc, ResolveColor(EffectiveFont(control_).color));
    const COLORREF background = ParentColor();
    SetBkColor(dc, background);
    return brush_.Get(background);
  }
  // For a peer that paints its window itself: WM_PAINT and WM_PRINTCLIENT both draw with Paint.
  bool PaintMessage(Message& m) {
    if (m.msg == WM_PAINT) {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      Paint(dc);
      EndPaint(hwnd_, &ps);
    } else if (m.msg == WM_PRINTCLIENT) {
      Paint(reinterpret_cast<HDC>(m.wParam));
    } else {
      return false;
    }
    m.result = 0;
    return true;
  }
  virtual void Paint(HDC /*dc*/) {}
  COLORREF ParentColor() const {
    return ResolveColor(control_.Parent() != nullptr ? control_.Parent()->Color()
                                                     : control_.Color());
  }

  TControl& control_;
  HWND hwnd_ = nullptr;
  UniqueFont font_;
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
  // The position of the mouse message in hand, in the screen's pixels.
  LPARAM screenPoint_ = 0;
  HWND tooltip_ = nullptr;
  HWND toolOwner_ = nullptr;
};

Win32Peer* PeerOfWindow(HWND hwnd);
Win32Peer* PeerOfControl(const TControl& control);

// The peer for a control of each kind, not yet created.
std::unique_ptr<Win32Peer> MakePeer(TControl& control);
std::unique_ptr<Win32Peer> MakeFormPeer(TForm& form);
std::unique_ptr<Win32Peer> MakeLabelPeer(TControl& label);
std::unique_ptr<Win32Peer> MakeComboBoxPeer(TCustomComboBox& combo);
std::unique_ptr<Win32Peer> MakeButtonPeer(TButton& button);
std::unique_ptr<Win32Peer> MakeUpDownPeer(TUpDown& upDown);
std::unique_ptr<Win32Peer> MakeTrackBarPeer(TTrackBar& bar);
std::unique_ptr<Win32Peer> MakeScrollBarPeer(TScrollBar& bar);
std::unique_ptr<Win32Peer> MakeImagePeer(TImage& image);
std::unique_ptr<Win32Peer> MakeMemoPeer(TMemo& memo);
std::unique_ptr<Win32Peer> MakeGroupBoxPeer(TGroupBox& box);
std::unique_ptr<Win32Peer> MakeCheckBoxPeer(TCheckBox& box);
std::unique_ptr<Win32Peer> MakeEditPeer(TEdit& edit);
std::unique_ptr<Win32Peer> MakeProgressBarPeer(TProgressBar& bar);

// The window class of every peer, registered once.
void RegisterWindowClass();

}  // namespace platform::win32
