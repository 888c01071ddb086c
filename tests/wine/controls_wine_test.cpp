// The controls on the real window system: each kind of control gets the window it needs, and
// what the user does in that window reaches the control. The checks look at the real windows
// through the platform's own calls, and act on them with the messages that the system sends
// when the user clicks, types or drags.

#include <gtest/gtest.h>
#include <windows.h>
// <windows.h> must come first.
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/services.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/image.h"
#include "platform/ui/memo.h"
#include "platform/ui/std_controls.h"
#include "platform/ui/timer.h"
#include "platform/win32/platform.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/window_system.h"

namespace {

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

// The three channels differ, so a mix-up of red and blue shows: this colour holds blue 0x40, green
// 0x20 and red 0x10, and a picture shows it as 0x102040.
constexpr TColor kFormColor = 0x00402010;
const char kTitle[] = "メロダンのテスト";

// Goes through the control's peer without a check, so the control must already have one. A memo
// whose read-only state flips gets another window, so a handle taken before such a change must be
// fetched again.
HWND Hwnd(const TControl& control) { return reinterpret_cast<HWND>(control.Peer()->Handle()); }

// A class name longer than 63 characters would come back cut short; when the call fails, the
// zeroed buffer gives an empty string.
std::wstring ClassOf(HWND hwnd) {
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  return name;
}

std::wstring TextOf(HWND hwnd) {
  // One character more than the reported length makes room for the terminator that GetWindowTextW
  // writes. The resize afterwards trims the string to what was really copied, as the reported
  // length may be larger than the text.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), text.size())));
  return text;
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)); }

// When the window answers WM_GETFONT with no font, GetObjectW fills in nothing and the result
// stays zeroed. A negative lfHeight, which the tests expect, means the height of the characters
// and not of the whole line cell.
LOGFONTW FontOf(HWND hwnd) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)), sizeof(font), &font);
  return font;
}

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// 0xRRGGBB, as the pixels of a 32-bit picture hold it.
std::uint32_t Rgb(COLORREF color) {
  // A COLORREF keeps red in its lowest byte while a 32-bit picture keeps blue there, so the outer
  // two channels change places: 0x00402010 becomes 0x102040.
  return (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
}

// What a window draws, caught in memory the way the system prints a window.
class Picture {
 public:
  // Makes a bitmap whose pixels lie in the program's own memory and selects it into a memory DC,
  // so that whatever is drawn into `dc_` can be read through `bits_`. At 32 bits a pixel the rows
  // need no padding, which is why `At` can use y * width + x.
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
    // A new memory DC holds a one-pixel bitmap; without this selection nothing drawn would reach
    // `bits_`. The old bitmap is kept for the destructor.
    old_ = SelectObject(dc_, bitmap_);
  }
  ~Picture() {
    // The order matters: a bitmap cannot be deleted while a DC still has it selected, so the first
    // bitmap goes back before the DC and then the bitmap are released.
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  // Two copies would release the same DC and bitmap twice, so pictures are handed on by
  // unique_ptr.
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  // Asks the window to draw itself into the picture instead of reading the screen, so that windows
  // lying over it do not matter. Child windows are not asked for (there is no PRF_CHILDREN): the
  // picture of a form shows the form's own surface without its controls.
  static std::unique_ptr<Picture> Of(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    // A client rectangle starts at 0,0, so its right and bottom are the width and height.
    auto picture = std::make_unique<Picture>(rc.right, rc.bottom);
    GdiFlush();
    // The background comes first and the content on top of it; a window that paints its background
    // only in answer to WM_ERASEBKGND would otherwise leave the bitmap's zeroed pixels, which read
    // as black.
    SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(picture->dc_), 0);
    SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(picture->dc_),
                 PRF_CLIENT | PRF_ERASEBKGND);
    // GDI may hold drawing calls back in a batch. They must be carried out before the pixels are
    // read straight from memory.
    GdiFlush();
    return picture;
  }
  // A bitmap of the program's resources, pixel for pixel.
  static std::unique_ptr<Picture> OfResource(const wchar_t* name) {
    // The zero sizes keep the resource's own width and height, and LR_CREATEDIBSECTION keeps its
    // own colours instead of converting them to the display's format. The result is null when the
    // module has no bitmap of that name.
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageW(GetModuleHandleW(nullptr), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (bitmap == nullptr) return nullptr;
    BITMAP size{};
    GetObjectW(bitmap, sizeof(size), &size);
    auto picture = std::make_unique<Picture>(size.bmWidth, size.bmHeight);
    HDC source = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(source, bitmap);
    // The copy turns whatever colour depth the resource has into the picture's 32 bits, so that it
    // can be compared with a caught window pixel by pixel.
    BitBlt(picture->dc_, 0, 0, size.bmWidth, size.bmHeight, source, 0, 0, SRCCOPY);
    // The resource bitmap must leave the DC before it can be deleted.
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(bitmap);
    GdiFlush();
    return picture;
  }

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The mask drops the top byte, which carries no colour in this format and may hold anything.
  // There is no range check: x and y must lie inside the picture.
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
  // Points into the memory of `bitmap_` and goes away with it, so it is not freed by itself.
  std::uint32_t* bits_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// Accepts red above 0xA0 with green and blue below 0x60, so that the blended edge pixels of red
// letters count along with the pure ones. A font colour of 0x0000FF appears as 0xFF0000 and
// passes; the memo background 0x302010 fails on its red of 0x30.
bool Reddish(std::uint32_t rgb) {
  return ((rgb >> 16) & 0xFF) > 0xA0 && ((rgb >> 8) & 0xFF) < 0x60 && (rgb & 0xFF) < 0x60;
}

// Carries the question (`owner`) into the window enumeration and the answer (`found`) back out,
// since the callback gets a single value of the caller's.
struct TooltipSearch {
  HWND owner;
  HWND found;
};

// Returning FALSE ends the enumeration at the first match; TRUE goes on to the next window.
BOOL CALLBACK FindTooltip(HWND hwnd, LPARAM data) {
  auto* search = reinterpret_cast<TooltipSearch*>(data);
  if (GetWindow(hwnd, GW_OWNER) == search->owner && ClassOf(hwnd) == TOOLTIPS_CLASSW) {
    search->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

// The tool tip window that the form owns.
HWND TooltipOf(HWND form) {
  TooltipSearch search{form, nullptr};
  // This visits the top-level windows of the calling thread, so it must run on the thread that
  // made the form. `found` stays null when the form owns no tip window.
  EnumThreadWindows(GetCurrentThreadId(), FindTooltip, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// What the form's tip asks for when the pointer rests on `tool`.
std::wstring TipText(HWND form, HWND tool) {
  // Plays the part of the tip window: it sends the form the notification that a real tip sends
  // before it shows, with the tool's window handle as the tool's id. No pointer has to move and no
  // tip has to appear.
  NMTTDISPINFOW info{};
  info.hdr.hwndFrom = TooltipOf(form);
  info.hdr.idFrom = reinterpret_cast<UINT_PTR>(tool);
  info.hdr.code = TTN_GETDISPINFOW;
  SendMessageW(form, WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
  // The form may answer by pointing `lpszText` at a text or by writing into `szText`. Both start
  // out empty, so a form that gives no text yields an empty string.
  return std::wstring(info.lpszText != nullptr ? info.lpszText : info.szText);
}

bool IsToolOf(HWND form, HWND tool) {
  TOOLINFOW info{};
  // The size of the structure without its last field. The older common controls refuse a larger
  // one, and the query would then fail for tools that do exist.
  info.cbSize = TTTOOLINFOW_V2_SIZE;
  info.hwnd = form;
  // A tool is known by the pair of the form's window and its id, and here the id is the control's
  // window handle. A control that gets a new window therefore has to be registered anew.
  info.uId = reinterpret_cast<UINT_PTR>(tool);
  return SendMessageW(TooltipOf(form), TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)) != 0;
}

// `bar` is SB_VERT or SB_HORZ, for the bars that belong to the window itself. In a memo's vertical
// range nMax is the index of the last line, so the tests compare nMax + 1 with the number of
// lines.
SCROLLINFO ScrollInfoOf(HWND hwnd, int bar) {
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  GetScrollInfo(hwnd, bar, &info);
  return info;
}

// The zero lParam says that the message comes from the window's own bar and not from a scroll bar
// control. The position half of wParam is zero too, so this suits the codes that carry no
// position.
void Scroll(HWND hwnd, UINT msg, WORD code) { SendMessageW(hwnd, msg, MAKEWPARAM(code, 0), 0); }

// The height of a line of text, and the width of `text`, in the window's font.
SIZE TextSizeOf(HWND hwnd, const std::wstring& text) {
  HDC dc = GetDC(hwnd);
  // A DC fresh from GetDC has the system font selected; without this the measures would belong to
  // the wrong font.
  const HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  // The height comes from the font's metrics and not from the text's extent, so an empty `text`
  // still gives the height of a line. Several tests call this with L"" for just that.
  return SIZE{size.cx, metrics.tmHeight};
}

struct MouseEvent {
  TMouseButton button;
  int x, y;
  bool operator==(const MouseEvent&) const = default;
};

// Tests share one form and make their own controls on it with `Make`. What a test changes on the
// form outlives it unless it is put back: `TearDown` resets the colour, and the tests restore the
// font, the hint and the title themselves.
class ControlsOnWin32 : public ::testing::Test {
 protected:
  // One form on the screen for the whole suite: without a window manager, Wine waits up to two
  // seconds for a shown window to go away again.
  static void SetUpTestSuite() {
    // The platform has to be in place before the first form is made, as the form's window comes
    // from it.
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
    // White at 12 pixels is what controls inherit from the form; the font tests count on both
    // values.
    font.color = platform::clWhite;
    form->SetFont(font);
    // Controls take this over from the form, and the hint tests rely on it: with hints off here
    // the tips would be empty.
    form->SetShowHint(true);
    form->SetBounds(0, 0, 400, 300);
    form->Show();
    // Handles the messages that showing the window has left in the queue, so that the first test
    // starts with a settled form.
    Application().ProcessMessages();
  }
  static void TearDownTestSuite() {
    delete form;
    form = nullptr;
    Application().Title.clear();
  }
  void TearDown() override {
    // Deletes the controls in reverse order of their making. A test that deletes a control itself
    // must also take it out of `made_`, or it would be deleted again here.
    while (!made_.empty()) {
      delete made_.back();
      made_.pop_back();
    }
    // Several tests need the form's colour to start at this value; the font is not put back here.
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
    control->SetBounds(left, top, width, height);
    // The list is in the order of creation: tests reach their first control with `made_.front()`
    // and their latest with `made_.back()`.
    made_.push_back(control);
    return control;
  }

  static HWND FormHwnd() { return Hwnd(*form); }
  // An editable memo with both bars. The tests that use it send edit control messages to its
  // window, so they depend on the read-only state being left alone here.
  TMemo* MakeMemo() {
    return Make<TMemo>(10, 10, 300, 200,
                       [](TMemo* memo) { memo->SetScrollBars(TScrollStyle::ssBoth); });
  }

  static TForm* form;
  std::vector<TControl*> made_;
};

TForm* ControlsOnWin32::form = nullptr;

TEST_F(ControlsOnWin32, BorderlessFormIsAFramelessPopupCentredOnTheWorkAreaWithTitleAndIcon) {
  const HWND hwnd = FormHwnd();
  EXPECT_EQ(ClassOf(hwnd), L"MelodanWindow");
  const DWORD style = StyleOf(hwnd);
  EXPECT_TRUE(style & WS_POPUP);
  // With neither caption nor border, the window rectangle and the client rectangle must have the
  // same size, which the next checks hold at 400 by 300.
  EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME | WS_BORDER));
  EXPECT_TRUE(IsWindowVisible(hwnd));

  RECT window, client;
  GetWindowRect(hwnd, &window);
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right, 400);
  EXPECT_EQ(client.bottom, 300);
  EXPECT_EQ(window.right - window.left, 400);
  EXPECT_EQ(window.bottom - window.top, 300);

  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // Compares the gap on the left with the gap on the right. One pixel is allowed for an odd
  // remainder: in a work area 1025 wide, a form of 400 leaves 625, which splits into 312 and 313.
  EXPECT_NEAR(window.left - work.left, work.right - window.right, 1);
  EXPECT_NEAR(window.top - work.top, work.bottom - window.bottom, 1);
  // The form knows where it is.
  EXPECT_EQ(form->Left(), window.left);
  EXPECT_EQ(form->Top(), window.top);

  // The taskbar shows the application's title, whatever the caption says.
  EXPECT_EQ(TextOf(hwnd), platform::win32::Wide(kTitle));
  form->SetCaption("別の見出し");
  EXPECT_EQ(TextOf(hwnd), platform::win32::Wide(kTitle));

  EXPECT_NE(SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_NE(SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0), 0);
}

TEST_F(ControlsOnWin32, SizeableFormHasItsBoundsAsClientAreaAndKeepsWhereTheUserMovedIt) {
  // A title that is set wins over the caption, so it is emptied to let the caption through. It
  // belongs to the whole suite and is put back as soon as the window exists.
  const std::string title = Application().Title;
  Application().Title.clear();
  TForm sizeable(nullptr);
  sizeable.SetCaption("見出し");
  // A name that is not in the resources must leave the window without an icon and do no other
  // harm; WM_GETICON is expected to give 0.
  sizeable.SetIconName("NO_SUCH_ICON");
  sizeable.SetBounds(100, 120, 300, 200);
  const HWND hwnd = reinterpret_cast<HWND>(sizeable.Handle());
  Application().Title = title;

  // WS_OVERLAPPEDWINDOW is several bits together, so the masked value is compared with the whole:
  // a test for non-zero would pass with just one of them set.
  EXPECT_EQ(StyleOf(hwnd) & WS_OVERLAPPEDWINDOW, DWORD{WS_OVERLAPPEDWINDOW});
  EXPECT_FALSE(IsWindowVisible(hwnd));
  EXPECT_EQ(TextOf(hwnd), L"見出し");
  EXPECT_EQ(SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0), 0);
  // The client area's place on the screen and its size, as one list. The frame and caption lie
  // outside these numbers, so a form that took its bounds as the outer edge would show up here.
  auto clientBounds = [hwnd] {
    RECT client;
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    return std::vector<LONG>{origin.x, origin.y, client.right, client.bottom};
  };
  EXPECT_EQ(clientBounds(), (std::vector<LONG>{100, 120, 300, 200}));

  // Moved by the user, then made taller by the program: it stays where the user put it.
  RECT window;
  GetWindowRect(hwnd, &window);
  // The zero width and height are ignored because of SWP_NOSIZE. From 100, 120 the move of 50 and
  // 30 leads to 150, 150, and the form must have learnt of it by the time this call returns.
  SetWindowPos(hwnd, nullptr, window.left + 50, window.top + 30, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(sizeable.Left(), 150);
  EXPECT_EQ(sizeable.Top(), 150);
  // Setting the height makes the form place its window again. Had it kept its old position of 100,
  // 120, the window would jump back there.
  sizeable.SetClientHeight(250);
  EXPECT_EQ(clientBounds(), (std::vector<LONG>{150, 150, 300, 250}));
}

TEST_F(ControlsOnWin32, MinimisedAndRestoredFormKeepsItsStateAndPlaceInStep) {
  const HWND hwnd = FormHwnd();
  // Kept from before the window is minimised: the system may report a minimised window at a place
  // far off the screen, and the form must not take that for its own position.
  const int left = form->Left();
  const int top = form->Top();
  form->SetWindowState(TWindowState::wsMinimized);
  EXPECT_TRUE(IsIconic(hwnd));
  // Restored from the taskbar.
  ShowWindow(hwnd, SW_RESTORE);
  EXPECT_FALSE(IsIconic(hwnd));
  EXPECT_EQ(form->WindowState(), TWindowState::wsNormal);
  EXPECT_EQ(form->Left(), left);
  EXPECT_EQ(form->Top(), top);
  // Minimised from the taskbar, restored by the program.
  ShowWindow(hwnd, SW_MINIMIZE);
  EXPECT_EQ(form->WindowState(), TWindowState::wsMinimized);
  // This time the user's side minimised the window and the program restores it, so the state that
  // the form learnt from the window has to be right for the restore to happen.
  form->SetWindowState(TWindowState::wsNormal);
  EXPECT_FALSE(IsIconic(hwnd));
  RECT window;
  GetWindowRect(hwnd, &window);
  EXPECT_EQ(window.left, left);
  EXPECT_EQ(window.top, top);
}

TEST_F(ControlsOnWin32, FormColourPaintsTheFormAndTheLabelsOnIt) {
  auto* label = Make<TLabel>(10, 10, 120, 20);
  label->SetCaption("ABC");
  // The point 5,5 lies to the left of and above the label at 10,10, so it is the form's own
  // background.
  EXPECT_EQ(Picture::Of(FormHwnd())->At(5, 5), Rgb(kFormColor));
  EXPECT_EQ(Picture::Of(Hwnd(*label))->At(1, 1), Rgb(kFormColor));

  // Clears what the label still has to paint. After this, a pending update can come only from the
  // change of colour, which is what the check below wants to know.
  ValidateRect(Hwnd(*label), nullptr);
  constexpr TColor kOther = 0x00008000;
  form->SetColor(kOther);
  EXPECT_TRUE(GetUpdateRect(Hwnd(*label), nullptr, FALSE)) << "the label is not repainted";
  EXPECT_EQ(Picture::Of(FormHwnd())->At(5, 5), Rgb(kOther));
  EXPECT_EQ(Picture::Of(Hwnd(*label))->At(1, 1), Rgb(kOther));
  // A system colour: the low byte indexes the system's colours.
  form->SetColor(platform::clBtnFace);
  EXPECT_EQ(Picture::Of(FormHwnd())->At(5, 5), Rgb(GetSysColor(COLOR_BTNFACE)));
}

TEST_F(ControlsOnWin32, LabelIsAStaticWithoutPrefixInItsAlignmentAndFontColour) {
  struct Case {
    TAlignment alignment;
    bool centerVertically;
    DWORD style;
  };
  const Case cases[] = {
      {TAlignment::taLeftJustify, false, SS_LEFT},
      {TAlignment::taCenter, false, SS_CENTER},
      {TAlignment::taCenter, true, SS_CENTER | SS_CENTERIMAGE},
  };
  for (const Case& c : cases) {
    auto* label = Make<TLabel>(10, 10, 120, 20);
    label->SetAlignment(c.alignment);
    label->SetCenterVertically(c.centerVertically);
    label->SetCaption("A&B");
    const HWND hwnd = Hwnd(*label);
    EXPECT_EQ(ClassOf(hwnd), L"Static");
    // SS_CENTERIMAGE is not part of the type mask, so it is added to it; otherwise the third case
    // could not be told from the second.
    EXPECT_EQ(StyleOf(hwnd) & (SS_TYPEMASK | SS_CENTERIMAGE), c.style);
    EXPECT_TRUE(StyleOf(hwnd) & SS_NOPREFIX);
    EXPECT_EQ(TextOf(hwnd), L"A&B");
  }
  // The label takes the mouse (rather than letting it through to the form) so that its own
  // hint shows over it.
  const HWND first = Hwnd(*made_.front());
  // WM_NCHITTEST carries screen coordinates, hence the conversion. A plain static window answers
  // HTTRANSPARENT, which would pass the mouse on to the form and its hint.
  POINT inside{5, 5};
  ClientToScreen(first, &inside);
  EXPECT_EQ(SendMessageW(first, WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y)), HTCLIENT);
  // Alignment changed after the window exists.
  auto* label = static_cast<TLabel*>(made_.front());
  // The first label was made left-aligned, so this is a real change, made on a window that already
  // exists.
  label->SetAlignment(TAlignment::taCenter);
  EXPECT_EQ(StyleOf(Hwnd(*label)) & SS_TYPEMASK, DWORD{SS_CENTER});

  TFont font;
  font.heightPx = 11;
  font.color = 0x0000FF;  // red
  font.bold = true;
  label->SetFont(font);
  label->SetCaption("WWW");
  const LOGFONTW logical = FontOf(Hwnd(*label));
  // The pixel height is passed on as a negative number, which asks for characters 11 pixels high
  // and not for a line cell of 11.
  EXPECT_EQ(logical.lfHeight, -11);
  EXPECT_EQ(logical.lfWeight, FW_BOLD);
  EXPECT_EQ(logical.lfCharSet, SHIFTJIS_CHARSET);
  EXPECT_EQ(TextOf(Hwnd(*label)), L"WWW");
  EXPECT_GT(Picture::Of(Hwnd(*label))->Count(Reddish), 0) << "text not in the font colour";
}

TEST_F(ControlsOnWin32, LaterControlsLieAboveEarlierOnesAndLabelsBelowWindowedOnes) {
  // The entries of a braced list are evaluated from left to right, so the controls are surely made
  // in the order label, button, label, button.
  const TControl* placed[] = {Make<TLabel>(0, 0, 50, 20), Make<TButton>(0, 0, 50, 20),
                              Make<TLabel>(0, 0, 50, 20), Make<TButton>(0, 0, 50, 20)};
  std::vector<HWND> topToBottom;
  // GW_CHILD gives the topmost child and GW_HWNDNEXT the one below it, so the list runs from top
  // to bottom.
  for (HWND h = GetWindow(FormHwnd(), GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) {
    topToBottom.push_back(h);
  }
  // The buttons come first, the later above the earlier, and then the labels in the same manner.
  // The second label, number 2, lies below button 1 although it was made after it.
  EXPECT_EQ(topToBottom, (std::vector<HWND>{Hwnd(*placed[3]), Hwnd(*placed[1]), Hwnd(*placed[2]),
                                            Hwnd(*placed[0])}));
}

TEST_F(ControlsOnWin32, FontsComeFromTheParentUntilSetAndFollowItsChanges) {
  auto* inherits = Make<TLabel>(10, 10, 100, 20);
  auto* own = Make<TLabel>(10, 40, 100, 20);
  TFont font;
  font.name = "ＭＳ Ｐ明朝";
  font.heightPx = 11;
  own->SetFont(font);
  EXPECT_EQ(FontOf(Hwnd(*inherits)).lfHeight, -12);
  EXPECT_EQ(FontOf(Hwnd(*own)).lfHeight, -11);
  EXPECT_STREQ(FontOf(Hwnd(*own)).lfFaceName, L"ＭＳ Ｐ明朝");

  // Starts from the form's present font so that the colour stays and only the height changes.
  TFont bigger = form->Font();
  bigger.heightPx = 16;
  form->SetFont(bigger);
  EXPECT_EQ(FontOf(Hwnd(*inherits)).lfHeight, -16);
  EXPECT_EQ(FontOf(Hwnd(*own)).lfHeight, -11);
  // Points, when no pixel height is given: 9 points at 96 dots per inch.
  TFont points;
  // A point is 1/72 inch, so 9 points make 9 * 96 / 72 = 12 pixels. The height was 16 just before,
  // so the -12 below is a real change and no leftover.
  points.size = 9;
  form->SetFont(points);
  EXPECT_EQ(FontOf(Hwnd(*inherits)).lfHeight, -12);
  EXPECT_EQ(FontOf(Hwnd(*inherits)).lfCharSet, SHIFTJIS_CHARSET);

  // The form is shared and `TearDown` does not reset its font, so the values from the suite's
  // set-up are restored by hand.
  TFont original;
  original.heightPx = 12;
  original.color = platform::clWhite;
  form->SetFont(original);
}

TEST_F(ControlsOnWin32, ButtonIsOwnerDrawnInTheFontColourAndGreyWhenDisabled) {
  auto* button = Make<TButton>(10, 10, 80, 25);
  button->SetCaption("&WWW");
  TFont font;
  font.heightPx = 12;
  font.color = 0x0000FF;
  font.bold = true;
  button->SetFont(font);
  const HWND hwnd = Hwnd(*button);
  EXPECT_EQ(ClassOf(hwnd), L"Button");
  EXPECT_EQ(StyleOf(hwnd) & BS_TYPEMASK, DWORD{BS_OWNERDRAW});
  EXPECT_EQ(TextOf(hwnd), L"&WWW");

  const auto enabled = Picture::Of(hwnd);
  EXPECT_GT(enabled->Count(Reddish), 0) << "caption not in the font colour";
  // The button has 80 * 25 = 2000 pixels; more than 1000 of them must be the plain face, with the
  // rest left for the edges and the caption.
  EXPECT_GT(enabled->CountOf(Rgb(GetSysColor(COLOR_BTNFACE))), 80 * 25 / 2) << "no button face";

  // "&" is drawn as it is, not taken as the mark of an underlined letter.
  button->SetCaption("&");
  // If "&&" were read as an escaped single ampersand, it would draw as much red as one letter. Two
  // letters must give clearly more than one and a half times the red of one.
  const int one = Picture::Of(hwnd)->Count(Reddish);
  button->SetCaption("&&");
  EXPECT_GT(Picture::Of(hwnd)->Count(Reddish), one * 3 / 2);

  button->SetEnabled(false);
  EXPECT_FALSE(IsWindowEnabled(hwnd));
  const auto disabled = Picture::Of(hwnd);
  EXPECT_EQ(disabled->Count(Reddish), 0);
  EXPECT_GT(disabled->CountOf(Rgb(GetSysColor(COLOR_GRAYTEXT))), 0);
}

TEST_F(ControlsOnWin32, ButtonClicksReachOnClick) {
  auto* button = Make<TButton>(10, 10, 80, 25);
  int clicks = 0;
  button->OnClick = [&clicks](TComponent*) { ++clicks; };
  const HWND hwnd = Hwnd(*button);
  // The button is 80 by 25, so 40,12 is its middle and 200,12 lies well to the right of it. The
  // second point still goes to the button, as during a press, when it holds the mouse.
  const LPARAM inside = MAKELPARAM(40, 12);
  const LPARAM outside = MAKELPARAM(200, 12);

  struct Step {
    const char* what;
    std::vector<std::pair<UINT, LPARAM>> messages;
    int clicks;
  };
  // In a double click the system sends WM_LBUTTONDBLCLK in place of the second press. It has to
  // count as a press of its own, hence two clicks, or fast clicking would lose every other one.
  const Step steps[] = {
      {"press and release", {{WM_LBUTTONDOWN, inside}, {WM_LBUTTONUP, inside}}, 1},
      {"released outside", {{WM_LBUTTONDOWN, inside}, {WM_LBUTTONUP, outside}}, 0},
      {"double click",
       {{WM_LBUTTONDOWN, inside},
        {WM_LBUTTONUP, inside},
        {WM_LBUTTONDBLCLK, inside},
        {WM_LBUTTONUP, inside}},
       2},
  };
  for (const Step& step : steps) {
    clicks = 0;
    for (const auto& [msg, where] : step.messages) {
      // wParam tells which buttons are down at the time of the message: the left one at a press,
      // none at its release.
      SendMessageW(hwnd, msg, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, where);
    }
    EXPECT_EQ(clicks, step.clicks) << step.what;
  }
  clicks = 0;
  // The short way: the notification that a button sends to its parent, with its handle in lParam.
  // It must lead to the same handler without any mouse message.
  SendMessageW(FormHwnd(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
  EXPECT_EQ(clicks, 1) << "BN_CLICKED";
}

TEST_F(ControlsOnWin32, UpDownStepsThroughUserStepWithoutWrapping) {
  auto* upDown = Make<TUpDown>(10, 10, 17, 40);
  upDown->SetRange(1, 3);
  upDown->SetPosition(2);
  std::vector<TUDBtnType> clicks;
  upDown->OnClick = [&clicks](TComponent*, TUDBtnType button) { clicks.push_back(button); };
  const HWND hwnd = Hwnd(*upDown);
  EXPECT_EQ(ClassOf(hwnd), UPDOWN_CLASSW);
  EXPECT_TRUE(StyleOf(hwnd) & UDS_ARROWKEYS);
  // Wrapping would turn a step past 3 into 1. The buddy styles would have the arrows write into a
  // neighbouring window.
  EXPECT_FALSE(StyleOf(hwnd) & (UDS_WRAP | UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_HORZ));
  int low = 0, high = 0;
  SendMessageW(hwnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
               reinterpret_cast<LPARAM>(&high));
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, 3);

  auto clickArrow = [hwnd](bool up) {
    // The control is 40 high with one arrow above the other: y = 5 falls into the upper one and y
    // = 35 into the lower.
    const LPARAM at = MAKELPARAM(8, up ? 5 : 35);
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(hwnd, WM_LBUTTONUP, 0, at);
  };
  auto key = [hwnd](UINT vk) {
    SendMessageW(hwnd, WM_KEYDOWN, vk, 1);
    // The low part is a repeat count of 1; bits 30 and 31 say that the key was down before and is
    // now being released.
    SendMessageW(hwnd, WM_KEYUP, vk, 0xC0000001);
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    int position;
    std::vector<TUDBtnType> clicks;
  };
  // The steps build on one another, so their order counts. From 2 the position goes 3, 3, 2, 1, 1,
  // 2; at both limits the step changes nothing and must not call OnClick.
  const Step steps[] = {
      {"up arrow", [&] { clickArrow(true); }, 3, {TUDBtnType::btNext}},
      {"up arrow at the top", [&] { clickArrow(true); }, 3, {}},
      {"down arrow", [&] { clickArrow(false); }, 2, {TUDBtnType::btPrev}},
      {"down key", [&] { key(VK_DOWN); }, 1, {TUDBtnType::btPrev}},
      {"down key at the bottom", [&] { key(VK_DOWN); }, 1, {}},
      {"up key", [&] { key(VK_UP); }, 2, {TUDBtnType::btNext}},
  };
  for (const Step& step : steps) {
    clicks.clear();
    step.act();
    EXPECT_EQ(upDown->Position(), step.position) << step.what;
    // Both sides are asked, the control and its window, as either could run ahead of the other.
    EXPECT_EQ(SendMessageW(hwnd, UDM_GETPOS32, 0, 0), step.position) << step.what;
    EXPECT_EQ(clicks, step.clicks) << step.what;
  }
  upDown->SetPosition(1);
  EXPECT_EQ(SendMessageW(hwnd, UDM_GETPOS32, 0, 0), 1);
}

TEST_F(ControlsOnWin32, TrackBarMovesReachOnChange) {
  auto* bar = Make<TTrackBar>(10, 10, 200, 30);
  bar->SetRange(0, 10);
  bar->SetPosition(5);
  int changes = 0;
  bar->OnChange = [&changes](TComponent*) { ++changes; };
  const HWND hwnd = Hwnd(*bar);
  EXPECT_EQ(ClassOf(hwnd), TRACKBAR_CLASSW);
  // The mask includes TBS_VERT so that the comparison also proves that it is not set.
  EXPECT_EQ(StyleOf(hwnd) & (TBS_VERT | TBS_BOTTOM | TBS_AUTOTICKS),
            DWORD{TBS_BOTTOM | TBS_AUTOTICKS});
  EXPECT_EQ(SendMessageW(hwnd, TBM_GETRANGEMAX, 0, 0), 10);
  EXPECT_EQ(SendMessageW(hwnd, TBM_GETPOS, 0, 0), 5);

  SendMessageW(hwnd, WM_KEYDOWN, VK_RIGHT, 1);
  EXPECT_EQ(bar->Position(), 6);
  EXPECT_EQ(changes, 1);
  SendMessageW(hwnd, WM_KEYDOWN, VK_END, 1);
  EXPECT_EQ(bar->Position(), 10);
  EXPECT_EQ(changes, 2);
  // Dragging the thumb.
  SendMessageW(hwnd, TBM_SETPOS, TRUE, 3);
  // TBM_SETPOS moves the thumb without telling the parent, so the message that a real drag would
  // send is added by hand. The bar's handle in lParam is what leads the form's window to the right
  // control.
  SendMessageW(FormHwnd(), WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 3),
               reinterpret_cast<LPARAM>(hwnd));
  EXPECT_EQ(bar->Position(), 3);
  EXPECT_EQ(changes, 3);
  // The other direction: a position set by the program must reach the window.
  bar->SetPosition(7);
  EXPECT_EQ(SendMessageW(hwnd, TBM_GETPOS, 0, 0), 7);
}

TEST_F(ControlsOnWin32, ScrollBarStepsByItsSmallAndLargeChangesAndFollowsTheThumb) {
  auto* bar = Make<TScrollBar>(10, 10, 200, 17);
  bar->SetRange(0, 100);
  bar->SetSteps(2, 10);
  bar->SetPosition(50);
  int changes = 0;
  bar->OnChange = [&changes](TComponent*) { ++changes; };
  const HWND hwnd = Hwnd(*bar);
  EXPECT_EQ(ClassOf(hwnd), L"ScrollBar");
  EXPECT_FALSE(StyleOf(hwnd) & SBS_VERT);

  // SB_CTL asks about a scroll bar that is a window of its own, unlike the bars along the edge of
  // a memo.
  auto windowPosition = [hwnd] {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    GetScrollInfo(hwnd, SB_CTL, &info);
    return info;
  };
  EXPECT_EQ(windowPosition().nMin, 0);
  EXPECT_EQ(windowPosition().nMax, 100);
  EXPECT_EQ(windowPosition().nPos, 50);

  // Returns an action instead of carrying it out, so that the table below can hold it until its
  // turn.
  auto key = [hwnd](UINT vk) { return [hwnd, vk] { SendMessageW(hwnd, WM_KEYDOWN, vk, 1); }; };
  auto thumb = [hwnd](WORD code, WORD position) {
    // Everything is captured by value, since the inner function runs long after `thumb` has
    // returned.
    return [=] {
      SendMessageW(FormHwnd(), WM_HSCROLL, MAKEWPARAM(code, position),
                   reinterpret_cast<LPARAM>(hwnd));
    };
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    int position;
    int changes;
  };
  // Each step starts where the one before ended. The small change of 2 gives 50, 52, 50 and the
  // large one of 10 gives 60, 50. A step that moves nothing must not call OnChange, and the 0 sent
  // with the end of scrolling must not be taken for a position.
  const Step steps[] = {
      {"right arrow", key(VK_RIGHT), 52, 1},
      {"left arrow", key(VK_LEFT), 50, 1},
      {"page right", key(VK_NEXT), 60, 1},
      {"page left", key(VK_PRIOR), 50, 1},
      {"end", key(VK_END), 100, 1},
      {"right arrow at the end", key(VK_RIGHT), 100, 0},
      {"home", key(VK_HOME), 0, 1},
      {"thumb track", thumb(SB_THUMBTRACK, 37), 37, 1},
      {"thumb release", thumb(SB_THUMBPOSITION, 40), 40, 1},
      {"end of scroll", thumb(SB_ENDSCROLL, 0), 40, 0},
  };
  for (const Step& step : steps) {
    changes = 0;
    step.act();
    EXPECT_EQ(bar->Position(), step.position) << step.what;
    EXPECT_EQ(windowPosition().nPos, step.position) << step.what;
    EXPECT_EQ(changes, step.changes) << step.what;
  }
}

TEST_F(ControlsOnWin32, ComboBoxAndItsListShowTheFontColourOnTheControlsColour) {
  auto* combo = Make<platform::TCustomComboBox>(10, 10, 120, 20);
  combo->SetColor(platform::clNavy);
  TFont font;
  font.heightPx = 12;
  font.color = platform::clWhite;
  combo->SetFont(font);
  combo->AddItem("WWWW");
  combo->SetItemIndex(0);
  const HWND hwnd = Hwnd(*combo);
  const auto field = Picture::Of(hwnd);
  // A quarter of the field is asked for and not more, because the drop-down button, the border and
  // the letters take their share.
  EXPECT_GT(field->CountOf(Rgb(platform::clNavy)), field->Width() * field->Height() / 4);
  EXPECT_GT(field->CountOf(0xFFFFFF), 0);

  // The drop-down list is a window of its own, and its handle has to be asked for; the call fails
  // if cbSize is not filled in.
  COMBOBOXINFO info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(GetComboBoxInfo(hwnd, &info));
  // The combo box is asked as the system asks before a list is painted: it sets the text colour in
  // the DC it is given and returns the brush for the background. The list need not be open for
  // this.
  HDC dc = CreateCompatibleDC(nullptr);
  const auto brush =
      reinterpret_cast<HBRUSH>(SendMessageW(hwnd, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc),
                                            reinterpret_cast<LPARAM>(info.hwndList)));
  // The brush is read but not deleted: the answer to this message stays with the one who gave it.
  LOGBRUSH logical{};
  GetObjectW(brush, sizeof(logical), &logical);
  EXPECT_EQ(logical.lbColor, COLORREF{platform::clNavy});
  EXPECT_EQ(GetTextColor(dc), COLORREF{platform::clWhite});
  DeleteDC(dc);
}

TEST_F(ControlsOnWin32, PictureShowsTheResourceBitmapStretchedToItsSize) {
  const auto normal = Picture::OfResource(L"KEYBOARD_NORMAL");
  const auto color = Picture::OfResource(L"KEYBOARD_COLOR");
  ASSERT_TRUE(normal && color) << "the program's bitmaps are not in the test's resources";
  // At twice the size, each pixel of the resource has to fill a block of two by two.
  auto* image = Make<TImage>(0, 0, normal->Width() * 2, normal->Height() * 2);
  image->SetPicture("KEYBOARD_NORMAL");
  const HWND hwnd = Hwnd(*image);
  EXPECT_EQ(ClassOf(hwnd), L"MelodanWindow");

  auto mismatches = [hwnd](const Picture& source) {
    const auto shown = Picture::Of(hwnd);
    int wrong = 0;
    for (int y = 0; y < shown->Height(); ++y) {
      for (int x = 0; x < shown->Width(); ++x) {
        // Leads a shown pixel back to its source: 6,7 in the window comes from 3,3 in the bitmap.
        wrong += shown->At(x, y) != source.At(x / 2, y / 2) ? 1 : 0;
      }
    }
    return wrong;
  };
  EXPECT_EQ(mismatches(*normal), 0);
  image->SetPicture("KEYBOARD_COLOR");
  EXPECT_EQ(mismatches(*color), 0);
  // Without this, two equal bitmaps would let the checks above pass even if the second SetPicture
  // did nothing.
  EXPECT_GT(mismatches(*normal), 0) << "the two pictures must differ for this test";

  // With no picture, the control falls back to its plain colour.
  image->SetPicture("");
  image->SetColor(0x00123456);
  EXPECT_EQ(Picture::Of(hwnd)->At(3, 3), Rgb(0x00123456));
}

TEST_F(ControlsOnWin32, PictureFollowsTheLeftButtonFromPressToRelease) {
  auto* image = Make<TImage>(10, 10, 200, 50);
  std::vector<MouseEvent> downs, ups, moves;
  image->OnMouseDown = [&downs](TComponent*, TMouseButton b, TShiftState, int x, int y) {
    downs.push_back({b, x, y});
  };
  image->OnMouseUp = [&ups](TComponent*, TMouseButton b, TShiftState, int x, int y) {
    ups.push_back({b, x, y});
  };
  image->OnMouseMove = [&moves](TComponent*, TShiftState shift, int x, int y) {
    // A move without the left button held is recorded as mbRight, so that it cannot pass for a
    // drag in the comparison at the end.
    moves.push_back({shift.left ? TMouseButton::mbLeft : TMouseButton::mbRight, x, y});
  };
  const HWND hwnd = Hwnd(*image);
  // With CS_DBLCLKS the system would turn the second of two quick presses into a double-click
  // message, and a handler of plain presses would miss it.
  EXPECT_FALSE(GetClassLongPtrW(hwnd, GCL_STYLE) & CS_DBLCLKS) << "quick presses must stay presses";

  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 20));
  EXPECT_EQ(GetCapture(), hwnd);
  // Dragged out of the picture, to the left: the coordinates go negative.
  SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-15, 20));
  EXPECT_EQ(GetCapture(), hwnd);
  // The coordinates travel as 16-bit halves and have to be read back as signed numbers: -15 is
  // sent as 0xFFF1, which read without a sign would be 65521. The release must still arrive and
  // must end the capture.
  SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(-15, 21));
  EXPECT_NE(GetCapture(), hwnd);

  // The middle button is reported like the left one but does not take the mouse.
  SendMessageW(hwnd, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(5, 6));
  EXPECT_NE(GetCapture(), hwnd);
  SendMessageW(hwnd, WM_MBUTTONUP, 0, MAKELPARAM(5, 6));

  EXPECT_EQ(downs, (std::vector<MouseEvent>{{TMouseButton::mbLeft, 30, 20},
                                            {TMouseButton::mbMiddle, 5, 6}}));
  EXPECT_EQ(ups, (std::vector<MouseEvent>{{TMouseButton::mbLeft, -15, 21},
                                          {TMouseButton::mbMiddle, 5, 6}}));
  EXPECT_EQ(moves, (std::vector<MouseEvent>{{TMouseButton::mbLeft, -15, 20}}));
}

TEST_F(ControlsOnWin32, PictureShowsTheHandCursorWhenAsked) {
  auto* image = Make<TImage>(10, 10, 200, 50);
  const HWND hwnd = Hwnd(*image);
  const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
  const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  for (const bool handCursor : {true, false}) {
    image->SetHandCursor(handCursor);
    // Takes the cursor away first, so that what GetCursor gives below was set by the message and
    // is not left from before.
    SetCursor(nullptr);
    SendMessageW(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), handCursor ? hand : arrow);
  }
}

// Records the messages that reach a window.
LRESULT CALLBACK Spy(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  // `data` is the address of the vector given to SetWindowSubclass, so the vector has to live
  // until the spy is removed.
  reinterpret_cast<std::vector<UINT>*>(data)->push_back(msg);
  // Passes the message on; without this the window would stop working while it is watched.
  return DefSubclassProc(hwnd, msg, wParam, lParam);
}

TEST_F(ControlsOnWin32, MemoWindowFollowsScrollBarsBorderAndReadOnly) {
  struct Case {
    TScrollStyle scrollBars;
    bool bordered;
    bool readOnly;
    DWORD bars;
    DWORD exStyle;
  };
  const Case cases[] = {
      {TScrollStyle::ssBoth, true, false, WS_HSCROLL | WS_VSCROLL, WS_EX_CLIENTEDGE},
      {TScrollStyle::ssVertical, false, false, WS_VSCROLL, 0},
      {TScrollStyle::ssNone, false, true, 0, 0},
      {TScrollStyle::ssVertical, true, true, WS_VSCROLL, WS_EX_CLIENTEDGE},
  };
  for (const Case& c : cases) {
    // The settings are made before the window exists; the loop further down changes the read-only
    // state on a living window.
    auto* memo = Make<TMemo>(10, 10, 300, 200, [&c](TMemo* m) {
      m->SetScrollBars(c.scrollBars);
      m->SetBordered(c.bordered);
      m->SetReadOnly(c.readOnly);
    });
    memo->SetLines({"short"});
    // Made editable or read-only later, the memo gets the other kind of window, alike outside.
    for (const bool readOnly : {c.readOnly, !c.readOnly}) {
      // The first round sets the state that the memo already has, the second the opposite one, so
      // both kinds of window are checked with the same borders and bars.
      memo->SetReadOnly(readOnly);
      // Asked for again in each round, because the change of state replaces the window.
      const HWND hwnd = Hwnd(*memo);
      if (readOnly) {
        EXPECT_EQ(ClassOf(hwnd), L"MelodanWindow") << "a read-only memo is a view of our own";
      } else {
        EXPECT_EQ(ClassOf(hwnd), L"Edit");
        const DWORD fixed =
            ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL | ES_WANTRETURN;
        EXPECT_EQ(StyleOf(hwnd) & (fixed | ES_READONLY), fixed);
        // An edit control stops the user's typing at about 32,000 characters unless the limit is
        // raised, which a long record would soon pass.
        EXPECT_EQ(static_cast<DWORD>(SendMessageW(hwnd, EM_GETLIMITTEXT, 0, 0)), 0x7FFFFFFEu);
      }
      EXPECT_EQ(StyleOf(hwnd) & (WS_HSCROLL | WS_VSCROLL), c.bars) << readOnly;
      EXPECT_EQ(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE,
                static_cast<LONG_PTR>(c.exStyle))
          << readOnly;
      // The bars show even when the text fits.
      for (const auto& [bar, object] :
           {std::pair{WS_HSCROLL, OBJID_HSCROLL}, std::pair{WS_VSCROLL, OBJID_VSCROLL}}) {
        SCROLLBARINFO info{};
        info.cbSize = sizeof(info);
        GetScrollBarInfo(hwnd, object, &info);
        // rgstate[0] describes the bar as a whole. A bar that is merely greyed because the text
        // fits still counts as shown; the invisible bit must be set just where the style has no
        // such bar.
        EXPECT_EQ((info.rgstate[0] & STATE_SYSTEM_INVISIBLE) == 0, (c.bars & bar) != 0) << readOnly;
      }
    }
  }
}

TEST_F(ControlsOnWin32, MemoLinesAreShownAsCrLfTextAndAppendedWithoutResettingIt) {
  TMemo* memo = MakeMemo();
  const HWND hwnd = Hwnd(*memo);
  memo->SetLines({"ノート 60", "", "長さ 120"});
  EXPECT_EQ(TextOf(hwnd), L"ノート 60\r\n\r\n長さ 120");

  std::vector<UINT> seen;
  SetWindowSubclass(hwnd, Spy, 1, reinterpret_cast<DWORD_PTR>(&seen));
  // Puts the caret at the start, so that `Add` has to find the end of the text by itself and
  // cannot lean on where the caret was.
  SendMessageW(hwnd, EM_SETSEL, 0, 0);
  memo->Add("休み 30");
  memo->Add("");
  RemoveWindowSubclass(hwnd, Spy, 1);
  // The empty line that was added shows as a line break at the very end. Read back as lines, this
  // is five and not four.
  EXPECT_EQ(TextOf(hwnd), L"ノート 60\r\n\r\n長さ 120\r\n休み 30\r\n");
  EXPECT_EQ(std::count(seen.begin(), seen.end(), WM_SETTEXT), 0) << "the whole text was reset";
  // The peer's own changes are not edits by the user: the empty last line stays a line.
  EXPECT_EQ(memo->Lines(), (std::vector<std::string>{"ノート 60", "", "長さ 120", "休み 30", ""}));

  memo->Clear();
  EXPECT_EQ(TextOf(hwnd), L"");
  // The first line added to an empty memo must not bring a line break in front of it.
  memo->Add("最初");
  EXPECT_EQ(TextOf(hwnd), L"最初");
  memo->SetLines({"a", ""});
  EXPECT_EQ(memo->Count(), 2);
}

TEST_F(ControlsOnWin32, MemoTypingReachesUserEditedAndSetsModified) {
  TMemo* memo = MakeMemo();
  const HWND hwnd = Hwnd(*memo);
  memo->SetLines({"abc", "def"});
  // Cleared here so that the flag checked below can come only from the edit.
  memo->SetModified(false);
  SendMessageW(hwnd, EM_SETSEL, 3, 3);
  // Replaces the empty selection after "abc", which acts as typing does: the text becomes "abc", a
  // break, "あい", a break and "def", and thus three lines.
  SendMessageW(hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\r\nあい"));
  EXPECT_EQ(memo->Lines(), (std::vector<std::string>{"abc", "あい", "def"}));
  EXPECT_TRUE(memo->Modified());

  // Everything typed away.
  SendMessageW(hwnd, EM_SETSEL, 0, -1);
  SendMessageW(hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L""));
  // An emptied window means no lines at all, not one empty line.
  EXPECT_TRUE(memo->Lines().empty());
}

TEST_F(ControlsOnWin32, MemoColoursComeFromTheMemoAndItsFont) {
  TMemo* memo = MakeMemo();
  memo->SetColor(0x00102030);
  TFont font;
  font.heightPx = 14;
  font.color = 0x0000FF;
  memo->SetFont(font);
  memo->SetLines({"WWWWWW", "WWWWWW"});
  for (const bool readOnly : {false, true}) {
    memo->SetReadOnly(readOnly);
    const auto shown = Picture::Of(Hwnd(*memo));
    // The colour 0x00102030 appears in the picture as 0x302010, red and blue having changed
    // places. More than half of the surface has to show it, both in the edit control and in the
    // read-only view.
    EXPECT_GT(shown->CountOf(0x302010), shown->Width() * shown->Height() / 2) << readOnly;
    EXPECT_GT(shown->Count(Reddish), 0) << readOnly;
  }
}

// Which rows of a memo's picture, one row per line wholly in sight, hold text in red.
std::vector<bool> RedRows(HWND hwnd, int lineHeight) {
  // The text is taken to start at the top edge. A row cut off at the bottom is left out: a picture
  // 183 high with lines of 14 gives 13 rows, and the last pixel is ignored. The size of the result
  // thus tells how many whole lines fit.
  const auto picture = Picture::Of(hwnd);
  std::vector<bool> rows;
  for (int top = 0; top + lineHeight <= picture->Height(); top += lineHeight) {
    bool red = false;
    for (int y = top; y < top + lineHeight && !red; ++y) {
      for (int x = 0; x < picture->Width() && !red; ++x) red = Reddish(picture->At(x, y));
    }
    rows.push_back(red);
  }
  return rows;
}

TEST_F(ControlsOnWin32, ReadOnlyMemoPaintsTheLinesInSightAndScrollsByBarWheelAndKeys) {
  auto* memo = Make<TMemo>(10, 10, 300, 200, [](TMemo* m) {
    m->SetScrollBars(TScrollStyle::ssBoth);
    m->SetReadOnly(true);
  });
  memo->SetColor(0x00102030);
  TFont font;
  font.heightPx = 14;
  font.color = 0x0000FF;
  memo->SetFont(font);
  std::vector<std::string> lines;
  // Text on every third line makes a pattern that shifts with each line scrolled, so the picture
  // itself shows whether the view moved by the right amount.
  for (int i = 0; i < 300; ++i) lines.push_back(i % 3 == 0 ? "WWWW" : "");
  memo->SetLines(lines);
  const HWND hwnd = Hwnd(*memo);
  const int lineHeight = TextSizeOf(hwnd, L"").cy;
  const int page = static_cast<int>(RedRows(hwnd, lineHeight).size());
  ASSERT_GT(page, 3);
  // The rows that should hold text when line `top` is the first in sight. Rows past the end of the
  // text count as empty.
  auto expected = [&lines, page](int top) {
    std::vector<bool> rows;
    for (int i = top; i < top + page; ++i) {
      rows.push_back(i < static_cast<int>(lines.size()) &&
                     !lines[static_cast<std::size_t>(i)].empty());
    }
    return rows;
  };
  const auto shown = Picture::Of(hwnd);
  EXPECT_GT(shown->CountOf(0x302010), shown->Width() * shown->Height() / 2) << "background";
  EXPECT_EQ(ScrollInfoOf(hwnd, SB_VERT).nMax + 1, 300);

  // The number of lines per notch is a setting of the user's; 3 stays in place if the system does
  // not give one.
  UINT wheelLines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &wheelLines, 0);
  const int wheel = static_cast<int>(wheelLines);
  auto vertical = [hwnd](WORD code) { return [=] { Scroll(hwnd, WM_VSCROLL, code); }; };
  auto wheelBy = [hwnd](int delta) {
    // The turn is in the upper half of wParam. A negative one is towards the user and scrolls
    // down.
    return [=] { SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), MAKELPARAM(50, 50)); };
  };
  auto key = [hwnd](UINT vk) { return [=] { SendMessageW(hwnd, WM_KEYDOWN, vk, 1); }; };
  struct Step {
    const char* what;
    std::function<void()> act;
    int top;
  };
  // The steps add up, so none can be moved alone. With 13 lines to a page and 3 to a notch, the
  // first line in sight goes 0, 1, 14, 17, 14, 13, 26, 25, 287, 287, 0, 13.
  const Step steps[] = {
      {"at first", [] {}, 0},
      {"line down", vertical(SB_LINEDOWN), 1},
      {"page down", vertical(SB_PAGEDOWN), 1 + page},
      {"wheel towards the user", wheelBy(-WHEEL_DELTA), 1 + page + wheel},
      {"wheel away", wheelBy(WHEEL_DELTA), 1 + page},
      {"line up", vertical(SB_LINEUP), page},
      {"page down key", key(VK_NEXT), 2 * page},
      {"up key", key(VK_UP), 2 * page - 1},
      {"bottom", vertical(SB_BOTTOM), 300 - page},
      {"line down at the bottom", vertical(SB_LINEDOWN), 300 - page},
      {"top", vertical(SB_TOP), 0},
      {"page down again", vertical(SB_PAGEDOWN), page},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(ScrollInfoOf(hwnd, SB_VERT).nPos, step.top) << step.what;
    EXPECT_EQ(RedRows(hwnd, lineHeight), expected(step.top)) << step.what;
  }

  // New text of the same length keeps the first line in sight.
  for (std::size_t i = 0; i < lines.size(); ++i) lines[i] = i % 3 == 1 ? "WWWW" : "";
  // The texts have moved down by one line while their number is the same. The view must stay at
  // `page`, where the last step left it, but show the new pattern.
  memo->SetLines(lines);
  EXPECT_EQ(RedRows(hwnd, lineHeight), expected(page));
  // An added line comes into sight at the bottom.
  memo->Add("WW");
  lines.push_back("WW");
  EXPECT_EQ(ScrollInfoOf(hwnd, SB_VERT).nPos, 301 - page);
  EXPECT_EQ(RedRows(hwnd, lineHeight), expected(301 - page));
  // A text shorter than where the view was starts from its first line, with nothing below.
  lines = {"WWWW", "", "WWWW"};
  memo->SetLines(lines);
  EXPECT_EQ(ScrollInfoOf(hwnd, SB_VERT).nPos, 0);
  EXPECT_EQ(RedRows(hwnd, lineHeight), expected(0));
}

TEST_F(ControlsOnWin32, ReadOnlyMemoScrollsAcrossToTheEndOfItsLongestLine) {
  auto* memo = Make<TMemo>(10, 10, 300, 200, [](TMemo* m) {
    m->SetScrollBars(TScrollStyle::ssBoth);
    m->SetReadOnly(true);
  });
  TFont font;
  font.heightPx = 14;
  font.color = 0x0000FF;
  memo->SetFont(font);
  const std::string longest(120, 'W');
  memo->SetLines({"W", longest, "W"});
  const HWND hwnd = Hwnd(*memo);
  UpdateWindow(hwnd);
  const SIZE text = TextSizeOf(hwnd, platform::win32::Wide(longest));
  RECT client;
  GetClientRect(hwnd, &client);
  // Were the long line to fit, there would be nothing to scroll and the checks below would say
  // nothing.
  ASSERT_GT(text.cx, client.right);
  EXPECT_GE(ScrollInfoOf(hwnd, SB_HORZ).nMax + 1, text.cx) << "the end of the line is out of reach";

  // The rightmost red pixel of each line's row, or -1.
  auto rightEnds = [hwnd, height = text.cy] {
    const auto picture = Picture::Of(hwnd);
    // One entry for each of the three lines; -1 stays for a row without any red, which is how a
    // line scrolled out of sight is recognised.
    std::vector<int> ends(3, -1);
    for (int row = 0; row < 3; ++row) {
      for (int y = row * height; y < (row + 1) * height; ++y) {
        for (int x = 0; x < picture->Width(); ++x) {
          if (Reddish(picture->At(x, y))) ends[row] = std::max(ends[row], x);
        }
      }
    }
    return ends;
  };
  auto before = rightEnds();
  EXPECT_GE(before[1], client.right - 3) << "the long line runs past the right edge";
  EXPECT_GE(before[0], 0);

  Scroll(hwnd, WM_HSCROLL, SB_RIGHT);
  const SCROLLINFO across = ScrollInfoOf(hwnd, SB_HORZ);
  // At the far end, the position and the page together reach the end of the range.
  EXPECT_EQ(across.nPos + static_cast<int>(across.nPage), across.nMax + 1);
  const auto after = rightEnds();
  EXPECT_EQ(after[0], -1) << "the short lines are scrolled away";
  // The end of the long line, with no more than a few characters' room after it.
  EXPECT_LT(after[1], client.right - 1);
  // text.cx / 120 is the width of one letter, so at most about three of them may be free. With
  // letters 12 pixels wide, the line has to end within 36 pixels of the right edge.
  EXPECT_GT(after[1], client.right - 3 * text.cx / 120);

  Scroll(hwnd, WM_HSCROLL, SB_LEFT);
  EXPECT_EQ(ScrollInfoOf(hwnd, SB_HORZ).nPos, 0);
  EXPECT_EQ(rightEnds(), before);
}

TEST_F(ControlsOnWin32, MemoMadeEditableBecomesAnEditWithItsTextPlaceFirstLineAndTip) {
  auto* memo = Make<TMemo>(10, 10, 300, 200, [](TMemo* m) {
    m->SetScrollBars(TScrollStyle::ssBoth);
    m->SetReadOnly(true);
  });
  // Made after the memo and so lying above it. It marks the place in the z-order that the memo's
  // replaced windows have to keep.
  auto* later = Make<TButton>(320, 10, 60, 25);
  const std::string hint = "記録してある演奏データです。";
  memo->SetHint(hint);
  std::vector<std::string> lines;
  std::wstring joined;
  for (int i = 0; i < 100; ++i) {
    lines.push_back("行 " + std::to_string(i));
    joined += (i > 0 ? L"\r\n" : L"") + platform::win32::Wide(lines.back());
  }
  memo->SetLines(lines);
  memo->SetModified(false);
  const HWND view = Hwnd(*memo);
  Scroll(view, WM_VSCROLL, SB_PAGEDOWN);
  // Kept as the mark for the change of window: the edit control must start from this same line.
  const int top = ScrollInfoOf(view, SB_VERT).nPos;
  ASSERT_GT(top, 0);
  const HWND tooltip = TooltipOf(FormHwnd());
  // The number of tools must be the same after the change: the old window leaves the tip and the
  // new one joins it. A tool left behind would raise the count.
  const LRESULT tools = SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0);
  EXPECT_EQ(TipText(FormHwnd(), view), platform::win32::Wide(hint));

  memo->SetReadOnly(false);
  const HWND edit = Hwnd(*memo);
  EXPECT_FALSE(IsWindow(view));
  EXPECT_EQ(ClassOf(edit), L"Edit");
  EXPECT_EQ(TextOf(edit), joined);
  EXPECT_FALSE(memo->Modified()) << "showing the text is no change of it";
  EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), top);
  RECT bounds;
  GetWindowRect(edit, &bounds);
  // Turns both corners of the rectangle from screen to form coordinates. The memo at 10,10 with
  // 300 by 200 has to end at 310,210.
  MapWindowPoints(nullptr, FormHwnd(), reinterpret_cast<POINT*>(&bounds), 2);
  EXPECT_EQ(std::vector<LONG>({bounds.left, bounds.top, bounds.right, bounds.bottom}),
            std::vector<LONG>({10, 10, 310, 210}));
  EXPECT_EQ(GetWindow(edit, GW_HWNDPREV), Hwnd(*later)) << "the memo left its place in z-order";
  EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), tools);
  EXPECT_TRUE(IsToolOf(FormHwnd(), edit));
  EXPECT_FALSE(IsToolOf(FormHwnd(), view));
  EXPECT_EQ(TipText(FormHwnd(), edit), platform::win32::Wide(hint));

  // The user types at the start.
  SendMessageW(edit, EM_SETSEL, 0, 0);
  SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"手直し"));
  lines.front() = "手直し" + lines.front();
  EXPECT_EQ(memo->Lines(), lines);
  EXPECT_TRUE(memo->Modified());

  // Read-only again: the view, with the edited text from the same first line.
  SendMessageW(edit, EM_LINESCROLL, 0, 20);
  // Read back instead of assumed, as the control decides where the scrolling really ends.
  const int editTop = static_cast<int>(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
  ASSERT_GT(editTop, 0);
  memo->SetReadOnly(true);
  const HWND again = Hwnd(*memo);
  EXPECT_EQ(ClassOf(again), L"MelodanWindow");
  EXPECT_EQ(ScrollInfoOf(again, SB_VERT).nPos, editTop);
  EXPECT_EQ(ScrollInfoOf(again, SB_VERT).nMax + 1, 100);
  EXPECT_TRUE(IsToolOf(FormHwnd(), again));
  EXPECT_EQ(GetWindow(again, GW_HWNDPREV), Hwnd(*later));
  EXPECT_EQ(memo->Lines(), lines);
}

TEST_F(ControlsOnWin32, MemoOfAHundredThousandLinesAreSetAndReadBack) {
  TMemo* memo = MakeMemo();
  const HWND hwnd = Hwnd(*memo);
  constexpr int kLines = 100000;
  std::vector<std::string> lines;
  lines.reserve(kLines);
  // Record lines: a key, then a number; some with note names.
  for (int i = 0; i < kLines; ++i) {
    // Lines such as "noteon_=   0 ド" and "timer1_=   1": the two keys take turns, and one line in
    // ten holds characters outside ASCII, so that the conversion of the text is part of the
    // measured work.
    lines.push_back((i % 2 == 0 ? "noteon_=   " : "timer1_=   ") + std::to_string(i % 128) +
                    (i % 10 == 0 ? " ド" : ""));
  }

  auto start = Clock::now();
  memo->SetLines(lines);
  const double setMs = MsSince(start);
  EXPECT_EQ(SendMessageW(hwnd, EM_GETLINECOUNT, 0, 0), kLines);

  // The user edits the last line: the control reads the whole text back.
  const int length = GetWindowTextLengthW(hwnd);
  // Both ends at the length of the text put the caret after the last character, so the typed "0"
  // lands on the last line.
  SendMessageW(hwnd, EM_SETSEL, length, length);
  start = Clock::now();
  SendMessageW(hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"0"));
  const double editMs = MsSince(start);
  lines.back() += "0";
  EXPECT_EQ(memo->Lines(), lines);

  start = Clock::now();
  memo->Add("最後");
  const double appendMs = MsSince(start);
  EXPECT_EQ(SendMessageW(hwnd, EM_GETLINECOUNT, 0, 0), kLines + 1);
  // The times of the editable memo are printed and not checked; what is checked is that the text
  // and the number of lines come out right.
  std::printf("[ measured ] %d lines: set %.1f ms, one typed character %.1f ms, append %.1f ms\n",
              kLines, setMs, editMs, appendMs);
}

TEST_F(ControlsOnWin32, ReadOnlyMemoShowsAHundredThousandLinesAtOnceAndFollowsAppends) {
  auto* memo = Make<TMemo>(10, 10, 300, 200, [](TMemo* m) {
    m->SetScrollBars(TScrollStyle::ssBoth);
    m->SetReadOnly(true);
    TFont font;
    font.name = "ＭＳ ゴシック";
    font.heightPx = 16;
    font.color = platform::clBlack;
    m->SetFont(font);
  });
  const HWND hwnd = Hwnd(*memo);
  constexpr int kLines = 100000;
  std::vector<std::string> lines;
  lines.reserve(kLines);
  std::size_t bytes = 0;
  for (int i = 0; i < kLines; ++i) {
    lines.push_back((i % 2 == 0 ? "ノートオン＝　　" : "タイマー１＝　　") +
                    std::to_string(i % 128) + (i % 10 == 0 ? " ド" : " 音"));
    bytes += lines.back().size();
  }

  auto start = Clock::now();
  memo->SetLines(lines);
  // Painting normally waits for the message loop. Forcing it here makes the measured time include
  // it.
  UpdateWindow(hwnd);
  const double setMs = MsSince(start);
  EXPECT_LT(setMs, 1000.0);
  SCROLLINFO vertical = ScrollInfoOf(hwnd, SB_VERT);
  EXPECT_EQ(vertical.nMin, 0);
  EXPECT_EQ(vertical.nMax + 1, kLines);
  // Pixels of the rows from `fromY` to `toY` that are not the memo's background.
  auto textIn = [hwnd](int fromY, int toY) {
    const auto picture = Picture::Of(hwnd);
    // The memo was given no colour of its own, so its paper is expected to be the system's window
    // colour.
    const std::uint32_t paper = Rgb(GetSysColor(COLOR_WINDOW));
    int pixels = 0;
    for (int y = fromY; y < toY; ++y) {
      for (int x = 0; x < picture->Width(); ++x) pixels += picture->At(x, y) != paper ? 1 : 0;
    }
    return pixels;
  };
  const int lineHeight = TextSizeOf(hwnd, L"").cy;
  EXPECT_GT(textIn(0, lineHeight), 0) << "the first line is not shown";

  // The thumb dragged far down, beyond what the message's 16 bits carry: the system has moved
  // the bar's thumb and tells the window.
  SCROLLINFO thumb{};
  thumb.cbSize = sizeof(thumb);
  thumb.fMask = SIF_POS;
  thumb.nPos = 70000;
  SetScrollInfo(hwnd, SB_VERT, &thumb, FALSE);
  SendMessageW(hwnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 70000 & 0xFFFF), 0);
  Scroll(hwnd, WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(ScrollInfoOf(hwnd, SB_VERT).nPos, 70001);

  // Lines such as recording adds: the first brings the end of the record into sight.
  start = Clock::now();
  memo->Add("ノートオン＝　　60 ド");
  UpdateWindow(hwnd);
  const double appendMs = MsSince(start);
  EXPECT_LT(appendMs, 100.0);
  vertical = ScrollInfoOf(hwnd, SB_VERT);
  EXPECT_EQ(vertical.nMax + 1, kLines + 1);
  // The first line in sight plus the lines on a page reach the end of the text, so the added line
  // is the last one shown.
  EXPECT_EQ(vertical.nPos + static_cast<int>(vertical.nPage), kLines + 1)
      << "last line not in sight";
  // Rows count from 0, so the last whole row of the page is nPage - 1.
  const int lastRow = static_cast<int>(vertical.nPage) - 1;
  EXPECT_GT(textIn(lastRow * lineHeight, (lastRow + 1) * lineHeight), 0);
  constexpr int kMore = 10;
  start = Clock::now();
  for (int i = 0; i < kMore; ++i) {
    memo->Add("タイマー１＝　　120 音");
    UpdateWindow(hwnd);
  }
  const double nextMs = MsSince(start) / kMore;
  // Ten more lines make 100011 in all, and the view has to have followed each of them to the end.
  EXPECT_EQ(ScrollInfoOf(hwnd, SB_VERT).nPos,
            kLines + 1 + kMore - static_cast<int>(vertical.nPage));
  std::printf(
      "[ measured ] read-only view, %d lines (%.1f MB): set and paint %.1f ms, "
      "append and paint %.2f ms (then %.2f ms each)\n",
      kLines, static_cast<double>(bytes) / 1e6, setMs, appendMs, nextMs);
}

TEST_F(ControlsOnWin32, FiftyMillisecondTimerTicksTwentyTimesASecondFromTheMessageLoop) {
  TTimer timer(nullptr);
  std::vector<double> ticks;
  const auto start = Clock::now();
  timer.OnTimer = [&ticks, start](TComponent*) { ticks.push_back(MsSince(start)); };
  timer.SetInterval(50);
  while (MsSince(start) < 1000) Application().HandleMessage();
  // An interval of 0 stops the timer before its ticks are counted.
  timer.SetInterval(0);
  // The mean below divides by the number of gaps, which is one less than the number of ticks, so
  // fewer than two would not do.
  ASSERT_GE(ticks.size(), 2u);
  const double meanPeriod = (ticks.back() - ticks.front()) / static_cast<double>(ticks.size() - 1);
  std::printf("[ measured ] %zu ticks in 1 s, mean period %.2f ms\n", ticks.size(), meanPeriod);
  // Twenty ticks are due in the second; five either way are allowed for a busy machine.
  EXPECT_GE(ticks.size(), 15u);
  EXPECT_LE(ticks.size(), 25u);
}

TEST_F(ControlsOnWin32, WaitForMessageSleepsUntilItsTimeOrAMessage) {
  // A message still in the queue would end the first wait at once and spoil its measure.
  Application().ProcessMessages();
  auto& windows = Windows();

  auto start = Clock::now();
  // The deadline is a point in time in microseconds, not a duration: 30000 from now is 30 ms.
  windows.WaitForMessage(windows.NowUs() + 30000);
  const double idleMs = MsSince(start);
  std::printf("[ measured ] idle wait of 30 ms took %.2f ms\n", idleMs);
  // One millisecond less than asked is let pass; much less would mean that the wait did not sleep.
  EXPECT_GE(idleMs, 29.0);
  EXPECT_LE(idleMs, 60.0);

  PostMessageW(FormHwnd(), WM_NULL, 0, 0);
  start = Clock::now();
  windows.WaitForMessage(windows.NowUs() + 1000000);
  // The message was there before the wait began, so the wait must come back at once although its
  // deadline is a full second away.
  EXPECT_LT(MsSince(start), 10.0);
  Application().ProcessMessages();

  // A message from another thread wakes the wait.
  const HWND target = FormHwnd();
  // The delay lets the wait begin before the message is sent; the lower limit of 15 ms further
  // down shows that it really slept until then.
  std::thread poster([target] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    PostMessageW(target, WM_NULL, 0, 0);
  });
  start = Clock::now();
  windows.WaitForMessage(windows.NowUs() + 2000000);
  const double wokenMs = MsSince(start);
  poster.join();
  Application().ProcessMessages();
  EXPECT_GE(wokenMs, 15.0);
  EXPECT_LT(wokenMs, 200.0);

  // The clock counts milliseconds.
  const std::int64_t before = windows.NowMs();
  Sleep(100);
  EXPECT_NEAR(static_cast<double>(windows.NowMs() - before), 100.0, 20.0);
}

TEST_F(ControlsOnWin32, QuitMessagesEndTheLoopOnce) {
  auto& windows = Windows();
  // True when a quit message is waiting: the wait of 30 ms must end early and the queue must hold
  // WM_QUIT. It is looked at but not taken out, so the loop under test still finds it.
  auto quitWaiting = [&windows] {
    const auto start = Clock::now();
    windows.WaitForMessage(windows.NowUs() + 30000);
    MSG msg;
    return MsSince(start) < 25.0 && PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE);
  };
  // The program ends itself: its quit message comes back once, and is not posted again.
  Application().Terminate();
  EXPECT_TRUE(Application().Terminated());
  EXPECT_TRUE(quitWaiting());
  // The loop takes the quit message here. Were it to post one in turn, the next check would find
  // it and the program's next start would end at once.
  Application().ProcessMessages();
  EXPECT_FALSE(quitWaiting());
  Application().Restart();

  // A program started again before the loop took the quit message of the one before.
  Application().Terminate();
  Application().Restart();
  Application().ProcessMessages();
  // The old quit message was still queued when the program started again, and it must not end the
  // new run.
  EXPECT_FALSE(Application().Terminated());

  // Someone else posts the quit message: the program ends, without posting another.
  PostQuitMessage(0);
  Application().ProcessMessages();
  EXPECT_TRUE(Application().Terminated());
  EXPECT_FALSE(quitWaiting());
  // Leaves the application running for the tests that follow, as they share it.
  Application().Restart();
  Application().ProcessMessages();
  EXPECT_FALSE(Application().Terminated());
}

TEST_F(ControlsOnWin32, StartWindowDragReturnsWhenTheButtonIsUp) {
  // The move loop ends at the release; here it is already waiting.
  PostMessageW(FormHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  const auto start = Clock::now();
  // The system's move loop holds the caller until the button is released. Were the release not
  // already in the queue, this call would wait for a user who is not there.
  Windows().StartWindowDrag(*form, 5, 5);
  Application().ProcessMessages();
  EXPECT_LT(MsSince(start), 1000.0);
  EXPECT_NE(GetCapture(), FormHwnd());
  EXPECT_TRUE(IsWindowVisible(FormHwnd()));
}

TEST_F(ControlsOnWin32, EveryControlIsAToolOfTheFormsTipAndGetsItsEffectiveHint) {
  const HWND tooltip = TooltipOf(FormHwnd());
  ASSERT_NE(tooltip, nullptr);
  // The first style shows tips even when the form is not the active window; the second keeps an
  // "&" in a hint as it is.
  EXPECT_EQ(StyleOf(tooltip) & (TTS_ALWAYSTIP | TTS_NOPREFIX), DWORD{TTS_ALWAYSTIP | TTS_NOPREFIX});
  // A tip without a maximum width puts its text on a single line, so hints of several lines need
  // one set.
  EXPECT_GT(SendMessageW(tooltip, TTM_GETMAXTIPWIDTH, 0, 0), 0) << "line breaks are not kept";
  TOOLINFOW formTool{};
  formTool.cbSize = TTTOOLINFOW_V2_SIZE;
  formTool.hwnd = FormHwnd();
  formTool.uId = reinterpret_cast<UINT_PTR>(FormHwnd());
  EXPECT_TRUE(SendMessageW(tooltip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&formTool)))
      << "the form itself is no tool";
  // Counts what is registered already, the form among it, so that the checks below look only at
  // the change.
  const LRESULT before = SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0);

  auto* button = Make<TButton>(10, 10, 80, 25);
  auto* label = Make<TLabel>(10, 40, 80, 25);
  EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), before + 2);

  // What the tip asks for when the pointer rests on a control.
  auto tipText = [](const TControl& control) { return TipText(FormHwnd(), Hwnd(control)); };
  form->SetHint("フォームのヒント");
  button->SetHint("ボタン\r\n二行目");
  EXPECT_EQ(tipText(*button), L"ボタン\r\n二行目");
  EXPECT_EQ(tipText(*label), L"フォームのヒント");
  EXPECT_EQ(tipText(*form), L"フォームのヒント");
  // Turning hints off on the label itself beats what it takes over from the form, and the answer
  // becomes empty.
  label->SetShowHint(false);
  EXPECT_EQ(tipText(*label), L"");
  // The hint would otherwise stay on the shared form for later tests.
  form->SetHint("");

  // The label was made last, so it is the one deleted. Taking it off the list keeps `TearDown`
  // from deleting it again.
  delete made_.back();
  made_.pop_back();
  EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), before + 1);
}

TEST(EffectiveHint, FollowsShowHintUpTheParentsAndFallsBackToTheEnclosingHint) {
  // kInherit stands for a control on which SetShowHint is not called, which differs from setting
  // it to either value.
  enum Show { kInherit, kOn, kOff };
  struct Case {
    const char* what;
    Show formShow;
    std::string formHint;
    Show panelShow;
    std::string panelHint;
    Show childShow;
    std::string childHint;
    std::string expected;
  };
  // Two questions are answered apart: whether a hint shows, by the nearest control with ShowHint
  // set, and which text, by the nearest non-empty hint. Hence a child with hints on takes "F" from
  // a form whose own hints are off.
  const Case cases[] = {
      {"own hint", kOn, "F", kInherit, "", kInherit, "C", "C"},
      {"form's hint when its own is empty", kOn, "F", kInherit, "", kInherit, "", "F"},
      {"nearest enclosing hint", kOn, "F", kInherit, "P", kInherit, "", "P"},
      {"own ShowHint off", kOn, "F", kInherit, "", kOff, "C", ""},
      {"form's ShowHint off is inherited", kOff, "F", kInherit, "", kInherit, "C", ""},
      {"own ShowHint on under a form without hints", kOff, "F", kInherit, "", kOn, "", "F"},
      {"panel's ShowHint off is inherited", kOn, "F", kOff, "", kInherit, "C", ""},
      {"panel's ShowHint on under a form without", kOff, "", kOn, "P", kInherit, "C", "C"},
      {"no hint anywhere", kOn, "", kInherit, "", kInherit, "", ""},
  };
  for (const Case& c : cases) {
    TForm form(nullptr);
    auto* panel = new TWinControl(&form);
    panel->SetParent(&form);
    auto* child = new TButton(&form);
    child->SetParent(panel);
    const std::pair<TControl*, std::pair<Show, std::string>> settings[] = {
        {&form, {c.formShow, c.formHint}},
        {panel, {c.panelShow, c.panelHint}},
        {child, {c.childShow, c.childHint}},
    };
    for (const auto& [control, setting] : settings) {
      // Calling SetShowHint at all would give the control a setting of its own, so for kInherit
      // the call is left out.
      if (setting.first != kInherit) control->SetShowHint(setting.first == kOn);
      control->SetHint(setting.second);
    }
    EXPECT_EQ(platform::win32::EffectiveHint(*child), c.expected) << c.what;
  }
}

TEST(FileDialogFilter, BecomesANulSeparatedListEndedByTwoNuls) {
  // Made by count, because a literal with a NUL in it would end there when it is appended as a C
  // string.
  const std::wstring nul(1, L'\0');
  // Each "|" turns into a NUL and the list ends with one more, which is how the file dialog
  // recognises its end.
  const std::wstring expected = L"テキスト・ファイル(*.txt)" + nul + L"*.txt" + nul +
                                L"すべてのファイル(*.*)" + nul + L"*.*" + nul + nul;
  EXPECT_EQ(platform::win32::FileDialogFilter(
                "テキスト・ファイル(*.txt)|*.txt|すべてのファイル(*.*)|*.*"),
            expected);
  // No filter gives an empty text and not a list of two NULs.
  EXPECT_EQ(platform::win32::FileDialogFilter(""), L"");
}

}  // namespace
