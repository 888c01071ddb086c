/*
 * Tests reach a control's real window through its peer and question it with Win32 messages, so
 * what the control object says can be compared with what the window holds. Drawing is checked by
 * having a window paint into a memory bitmap whose pixels are then read directly. The form is
 * shared by the tests of a suite, while the controls a test makes are recorded and deleted after
 * it. The window helpers send messages or read window state synchronously and need a window that
 * already exists.
 */
#pragma once
// The fixture of the controls' tests on the real window system: one form on the screen for the
// whole suite, controls made on it per test, and helpers that look at the real windows through
// the platform's own calls.

#include <gtest/gtest.h>
#include <windows.h>
// <windows.h> must come first.
#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/image.h"
#include "platform/ui/memo.h"
#include "platform/ui/std_controls.h"
#include "platform/ui/timer.h"
#include "platform/ui/window_system.h"
#include "platform/win32/platform.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/window_system.h"

namespace controls_test {

using platform::Application;
using platform::TAlignment;
using platform::TButton;
using platform::TColor;
using platform::TComponent;
using platform::TControl;
using platform::TFont;
using platform::TForm;
using platform::TFormBorderStyle;
using platform::TImage;
using platform::TLabel;
using platform::TMemo;
using platform::TMouseButton;
using platform::TScrollBar;
using platform::TScrollStyle;
using platform::TShiftState;
using platform::TTimer;
using platform::TTrackBar;
using platform::TUDBtnType;
using platform::TUpDown;
using platform::TWinControl;
using platform::TWindowState;
using platform::Windows;
using Clock = std::chrono::steady_clock;

constexpr TColor kFormColor = 0x00402010;
const char kTitle[] = "メロダンのテスト";

// Call it only once the control has its peer, since Peer() is dereferenced directly.
inline HWND Hwnd(const TControl& control) {
  return reinterpret_cast<HWND>(control.Peer()->Handle());
}

inline std::wstring ClassOf(HWND hwnd) {
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  return name;
}

inline std::wstring TextOf(HWND hwnd) {
  // The reported length leaves out the terminating null, hence the extra character, and it may
  // exceed the real length. The resize to the number copied drops both: three letters need a
  // buffer of four and end as a string of three.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), text.size())));
  return text;
}

inline DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)); }

inline LOGFONTW FontOf(HWND hwnd) {
  LOGFONTW font{};
  // A window using the system font answers WM_GETFONT with null; the structure then stays zeroed.
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)), sizeof(font), &font);
  return font;
}

inline double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// 0xRRGGBB, as the pixels of a 32-bit picture hold it.
inline std::uint32_t Rgb(COLORREF color) {
  // A COLORREF keeps red in its lowest byte, so red and blue change places: kFormColor,
  // 0x00402010, becomes 0x102040.
  return (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
}

// What a window draws, caught in memory the way the system prints a window.
class Picture {
 public:
  Picture(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<std::uint32_t*>(bits);
    dc_ = CreateCompatibleDC(nullptr);
    old_ = SelectObject(dc_, bitmap_);
  }
  ~Picture() {
    // A bitmap cannot be deleted while it is selected into a device context, so the old object
    // goes back first.
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  // A copy would delete the same bitmap and device context a second time.
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  // The window paints itself into the picture's device context, so it does not matter whether
  // something covers it on the screen. Without PRF_CHILDREN, child windows are not asked to draw.
  static std::unique_ptr<Picture> Of(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    auto picture = std::make_unique<Picture>(rc.right, rc.bottom);
    GdiFlush();
    SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(picture->dc_), 0);
    SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(picture->dc_),
                 PRF_CLIENT | PRF_ERASEBKGND);
    // GDI may batch its drawing; the flush completes it before the pixels are read straight from
    // memory.
    GdiFlush();
    return picture;
  }
  // A bitmap of the program's resources, pixel for pixel.
  static std::unique_ptr<Picture> OfResource(const wchar_t* name) {
    // Zero sizes without LR_DEFAULTSIZE keep the resource's own size, and LR_CREATEDIBSECTION
    // keeps its colours from being converted to the display's format.
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageW(GetModuleHandleW(nullptr), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (bitmap == nullptr) return nullptr;
    BITMAP size{};
    GetObjectW(bitmap, sizeof(size), &size);
    auto picture = std::make_unique<Picture>(size.bmWidth, size.bmHeight);
    HDC source = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(source, bitmap);
    BitBlt(picture->dc_, 0, 0, size.bmWidth, size.bmHeight, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(bitmap);
    GdiFlush();
    return picture;
  }

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Rows follow each other without padding, as each pixel takes four bytes: in a picture 200 wide,
  // (100, 100) is element 20100. The mask drops the top byte, which holds no colour. Coordinates
  // are not checked against the size.
  std::uint32_t At(int x, int y) const { return bits_[y * width_ + x] & 0xFFFFFF; }
  template <typename Pred>
  int Count(Pred pred) const {
    int n = 0;
    for (int i = 0; i < width_ * height_; ++i) n += pred(bits_[i] & 0xFFFFFF) ? 1 : 0;
    return n;
  }
  int CountOf(std::uint32_t rgb) const {
    return Count([rgb](std::uint32_t p) { return p == rgb; });
  }

 private:
  int width_, height_;
  HBITMAP bitmap_ = nullptr;
  std::uint32_t* bits_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// Strong red with little green and blue: 0xC01010 passes, while white fails on its green.
inline bool Reddish(std::uint32_t rgb) {
  return ((rgb >> 16) & 0xFF) > 0xA0 && ((rgb >> 8) & 0xFF) < 0x60 && (rgb & 0xFF) < 0x60;
}

struct TooltipSearch {
  HWND owner;
  HWND found;
};

// FALSE ends the enumeration at the first match; a tool tip owned by another window is passed
// over.
inline BOOL CALLBACK FindTooltip(HWND hwnd, LPARAM data) {
  auto* search = reinterpret_cast<TooltipSearch*>(data);
  if (GetWindow(hwnd, GW_OWNER) == search->owner && ClassOf(hwnd) == TOOLTIPS_CLASSW) {
    search->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

// The tool tip window that the form owns.
inline HWND TooltipOf(HWND form) {
  TooltipSearch search{form, nullptr};
  // Only windows of the calling thread are listed, so call this on the thread that made the form.
  // The result is null if it owns no tool tip.
  EnumThreadWindows(GetCurrentThreadId(), FindTooltip, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// What the form's tip asks for when the pointer rests on `tool`.
inline std::wstring TipText(HWND form, HWND tool) {
  // This sends the form the notification a tool tip would send, without waiting for the pointer.
  // The answer may come as a pointer or in the built-in buffer; as `info` starts zeroed, a null
  // pointer means the buffer is to be read.
  NMTTDISPINFOW info{};
  info.hdr.hwndFrom = TooltipOf(form);
  info.hdr.idFrom = reinterpret_cast<UINT_PTR>(tool);
  info.hdr.code = TTN_GETDISPINFOW;
  SendMessageW(form, WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
  return std::wstring(info.lpszText != nullptr ? info.lpszText : info.szText);
}

inline bool IsToolOf(HWND form, HWND tool) {
  TOOLINFOW info{};
  // The V2 size leaves out the structure's last field, which common controls before version 6 do
  // not accept.
  info.cbSize = TTTOOLINFOW_V2_SIZE;
  info.hwnd = form;
  info.uId = reinterpret_cast<UINT_PTR>(tool);
  return SendMessageW(TooltipOf(form), TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)) != 0;
}

inline SCROLLINFO ScrollInfoOf(HWND hwnd, int bar) {
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  GetScrollInfo(hwnd, bar, &info);
  return info;
}

inline void Scroll(HWND hwnd, UINT msg, WORD code) {
  // A null lParam marks the message as coming from the window's own scroll bar, not from a scroll
  // bar control. The position is 0, so codes that carry a thumb position would scroll to 0.
  SendMessageW(hwnd, msg, MAKEWPARAM(code, 0), 0);
}

// The height of a line of text, and the width of `text`, in the window's font.
inline SIZE TextSizeOf(HWND hwnd, const std::wstring& text) {
  HDC dc = GetDC(hwnd);
  // A fresh device context has the system's default font, so the window's font is selected for
  // measuring and the old one put back before the release.
  const HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  // The height comes from the font alone, so it is that of one line whatever `text` holds.
  return SIZE{size.cx, metrics.tmHeight};
}

struct MouseEvent {
  TMouseButton button;
  int x, y;
  bool operator==(const MouseEvent&) const = default;
};

class ControlsOnWin32 : public ::testing::Test {
 protected:
  // One form on the screen for the whole suite: without a window manager, Wine waits up to two
  // seconds for a shown window to go away again.
  static void SetUpTestSuite() {
    // The platform is installed before anything else, as the form and its window are built on it.
    platform::win32::InstallWin32Platform();
    Application().Title = kTitle;
    form = new TForm(nullptr);
    form->SetName("Form1");
    form->SetBorderStyle(TFormBorderStyle::bsNone);
    form->SetCenterOnFirstShow(true);
    form->SetIconName("MAINICON");
    form->SetColor(kFormColor);
    TFont font;
    font.heightPx = 12;
    font.color = platform::clWhite;
    form->SetFont(font);
    form->SetShowHint(true);
    form->SetBounds(0, 0, 400, 300);
    form->Show();
    Application().ProcessMessages();
  }
  static void TearDownTestSuite() {
    delete form;
    form = nullptr;
    Application().Title.clear();
  }
  void TearDown() override {
    // Deletion runs from the newest to the oldest, so a control placed inside an earlier one goes
    // before its parent. A control a test makes without Make has to be added to `made_` by the
    // test to be deleted here.
    while (!made_.empty()) {
      delete made_.back();
      made_.pop_back();
    }
    // A test may have recoloured the shared form; the next one expects the usual colour.
    form->SetColor(kFormColor);
    Application().ProcessMessages();
  }

  // Properties that shape the window are set before it exists, as when a form is built.
  template <typename T, typename Configure = void (*)(T*)>
  T* Make(
      int left, int top, int width, int height, Configure configure = [](T*) {}) {
    auto* control = new T(form);
    configure(control);
    control->SetParent(form);
    // The bounds come last, so they override any size `configure` gave.
    control->SetBounds(left, top, width, height);
    made_.push_back(control);
    return control;
  }

  static HWND FormHwnd() { return Hwnd(*form); }
  TMemo* MakeMemo() {
    return Make<TMemo>(10, 10, 300, 200,
                       [](TMemo* memo) { memo->SetScrollBars(TScrollStyle::ssBoth); });
  }

  // Static, because the suite's set-up runs without a test object; inline, so that several test
  // files can include this header.
  static inline TForm* form = nullptr;
  std::vector<TControl*> made_;
};

}  // namespace controls_test
