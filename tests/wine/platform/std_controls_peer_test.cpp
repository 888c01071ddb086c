// Labels, buttons, up-downs, track bars, scroll bars and drop-down lists on the real window
// system, and what the user does in them.

#include "tests/wine/platform/controls_fixture.h"

namespace controls_test {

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
  // Each case makes its own label, and the fixture keeps them: the checks after the loop go back
  // to the first, left-aligned one through made_.front().
  for (const Case& c : cases) {
    auto* label = Make<TLabel>(10, 10, 120, 20);
    label->SetAlignment(c.alignment);
    label->SetCenterVertically(c.centerVertically);
    label->SetCaption("A&B");
    const HWND hwnd = Hwnd(*label);
    EXPECT_EQ(ClassOf(hwnd), L"Static");
    // The mask takes in SS_CENTERIMAGE beside the type bits, so the first two cases also prove
    // that vertical centring is off. SS_LEFT is 0, so a left-aligned label must show none of these
    // bits.
    EXPECT_EQ(StyleOf(hwnd) & (SS_TYPEMASK | SS_CENTERIMAGE), c.style);
    // Without SS_NOPREFIX a static draws "A&B" as "AB" with the B underlined. The window text
    // reads "A&B" either way, so the style needs a check of its own.
    EXPECT_TRUE(StyleOf(hwnd) & SS_NOPREFIX);
    EXPECT_EQ(TextOf(hwnd), L"A&B");
  }
  // The label takes the mouse (rather than letting it through to the form) so that its own
  // hint shows over it.
  const HWND first = Hwnd(*made_.front());
  // WM_NCHITTEST takes screen coordinates, so the client point (5, 5), well inside the 120 by 20
  // label, is converted first. A plain static answers HTTRANSPARENT here; SS_NOTIFY makes it
  // answer HTCLIENT.
  POINT inside{5, 5};
  ClientToScreen(first, &inside);
  EXPECT_EQ(SendMessageW(first, WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y)), HTCLIENT);
  // Alignment changed after the window exists.
  auto* label = static_cast<TLabel*>(made_.front());
  // The window was already there for the checks above, so the new alignment has to reach its live
  // style.
  label->SetAlignment(TAlignment::taCenter);
  EXPECT_EQ(StyleOf(Hwnd(*label)) & SS_TYPEMASK, DWORD{SS_CENTER});

  TFont font;
  font.heightPx = 11;
  font.color = 0x0000FF;  // red
  font.bold = true;
  label->SetFont(font);
  label->SetCaption("WWW");
  const LOGFONTW logical = FontOf(Hwnd(*label));
  // A negative lfHeight asks for the height of the characters without internal leading, a positive
  // one for that of the whole cell. A heightPx of 11 must therefore arrive as -11.
  EXPECT_EQ(logical.lfHeight, -11);
  EXPECT_EQ(logical.lfWeight, FW_BOLD);
  EXPECT_EQ(logical.lfCharSet, SHIFTJIS_CHARSET);
  EXPECT_EQ(TextOf(Hwnd(*label)), L"WWW");
  EXPECT_GT(Picture::Of(Hwnd(*label))->Count(Reddish), 0) << "text not in the font colour";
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
  // The window text keeps the "&"; only the drawing interprets it.
  EXPECT_EQ(TextOf(hwnd), L"&WWW");

  const auto enabled = Picture::Of(hwnd);
  EXPECT_GT(enabled->Count(Reddish), 0) << "caption not in the font colour";
  // The button covers 80 * 25 = 2000 pixels, so more than 1000 must be plain face, whatever the
  // caption and the edges take.
  EXPECT_GT(enabled->CountOf(Rgb(GetSysColor(COLOR_BTNFACE))), 80 * 25 / 2) << "no button face";

  // "&" marks the access key and is not drawn itself; "&&" draws one "&".
  button->SetCaption("&&");
  // The red pixels of a single "&" are the measure for the next caption.
  const int one = Picture::Of(hwnd)->Count(Reddish);
  EXPECT_GT(one, 0);
  button->SetCaption("&&&&");
  // "&&&&" draws two ampersands. With 20 red pixels for one, more than 30 are asked for rather
  // than exactly 40, which leaves room for differences in the drawing.
  EXPECT_GT(Picture::Of(hwnd)->Count(Reddish), one * 3 / 2);
  button->SetCaption("W");
  const int plain = Picture::Of(hwnd)->Count(Reddish);
  button->SetCaption("&W");
  EXPECT_GE(Picture::Of(hwnd)->Count(Reddish), plain);  // at most an underline more
  button->SetCaption("&WWW");

  button->SetEnabled(false);
  // The handle read before SetEnabled is used again here and for the picture, so the button must
  // keep its window when it is disabled.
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
  // The button is 80 wide and 25 high: (40, 12) is its middle, and x = 200 lies beyond its right
  // edge.
  const LPARAM inside = MAKELPARAM(40, 12);
  const LPARAM outside = MAKELPARAM(200, 12);

  struct Step {
    const char* what;
    // The messages are sent in this order. In a double click the second press comes as
    // WM_LBUTTONDBLCLK in place of a second WM_LBUTTONDOWN, and it must count as a click like the
    // first.
    std::vector<std::pair<UINT, LPARAM>> messages;
    int clicks;
  };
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
      // wParam tells which buttons are down, and on release the left one no longer is.
      // SendMessageW returns only after the message is handled, so the count can be read straight
      // after the loop.
      SendMessageW(hwnd, msg, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, where);
    }
    EXPECT_EQ(clicks, step.clicks) << step.what;
  }
  clicks = 0;
  // A button notifies its parent, not itself. The id in this message is 0, so the form has to find
  // the button by the window handle in lParam.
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
  EXPECT_FALSE(StyleOf(hwnd) & (UDS_WRAP | UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_HORZ));
  int low = 0, high = 0;
  // The control writes the limits through the two pointers. The 32-bit message is not held to the
  // 16-bit limits of UDM_GETRANGE.
  SendMessageW(hwnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
               reinterpret_cast<LPARAM>(&high));
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, 3);

  auto clickArrow = [hwnd](bool up) {
    // The 40 pixels of height are split between two arrows, so y = 5 falls in the upper one and y
    // = 35 in the lower one.
    const LPARAM at = MAKELPARAM(8, up ? 5 : 35);
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(hwnd, WM_LBUTTONUP, 0, at);
  };
  auto key = [hwnd](UINT vk) {
    SendMessageW(hwnd, WM_KEYDOWN, vk, 1);
    // The bits of a real key release: a repeat count of 1, with bit 30 (the key was down) and bit
    // 31 (it is going up) set.
    SendMessageW(hwnd, WM_KEYUP, vk, 0xC0000001);
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    int position;
    std::vector<TUDBtnType> clicks;
  };
  // The steps build on each other, so their order matters: from 2 the position goes 3, 3, 2, 1, 1,
  // 2. At either end of the range 1 to 3 a further step must neither wrap nor call OnClick.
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
    // The position is held twice, in the object and in the window, and the two must agree after
    // every step.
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
  // TBS_BOTTOM is 0, so the comparison really says that TBS_AUTOTICKS is set and TBS_VERT is not.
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
  // TBM_SETPOS moves the thumb without telling the parent. This message is the notice a drag would
  // send, with the thumb's place, 3, in the high word.
  SendMessageW(FormHwnd(), WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 3),
               reinterpret_cast<LPARAM>(hwnd));
  EXPECT_EQ(bar->Position(), 3);
  EXPECT_EQ(changes, 3);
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

  auto windowPosition = [hwnd] {
    SCROLLINFO info{};
    // GetScrollInfo fails unless cbSize is set.
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    GetScrollInfo(hwnd, SB_CTL, &info);
    return info;
  };
  EXPECT_EQ(windowPosition().nMin, 0);
  // Windows holds the position at or below nMax - (nPage - 1). The "end" step below reaches 100
  // only with a page of at most 1; a page of 10 would stop it at 91.
  EXPECT_EQ(windowPosition().nMax, 100);
  EXPECT_EQ(windowPosition().nPos, 50);

  // The helpers return functions instead of sending at once, so that building the table moves
  // nothing. The inner functions copy their values because they outlive the call that made them.
  auto key = [hwnd](UINT vk) { return [hwnd, vk] { SendMessageW(hwnd, WM_KEYDOWN, vk, 1); }; };
  auto thumb = [hwnd](WORD code, WORD position) {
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
  // Each step starts where the one before ended: 50, 52, 50, 60, 50, 100, 100, 0, 37, 40, 40.
  // SB_ENDSCROLL carries a 0 that is no position, so it must leave the bar at 40 and not call
  // OnChange.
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
  // The closed field shows text only once an item is chosen.
  combo->SetItemIndex(0);
  const HWND hwnd = Hwnd(*combo);
  const auto field = Picture::Of(hwnd);
  // A quarter of the picture's own area is asked for, since a drop-down list may settle on a
  // height other than the one it was given.
  EXPECT_GT(field->CountOf(Rgb(platform::clNavy)), field->Width() * field->Height() / 4);
  EXPECT_GT(field->CountOf(0xFFFFFF), 0);

  COMBOBOXINFO info{};
  info.cbSize = sizeof(info);
  // The drop-down list is a window of its own, and its handle comes from here.
  ASSERT_TRUE(GetComboBoxInfo(hwnd, &info));
  HDC dc = CreateCompatibleDC(nullptr);
  // This is the question a list asks before it paints: the answer is the background brush, and the
  // text colour is set on the passed DC. A memory DC serves, so the list need not be dropped down.
  const auto brush =
      reinterpret_cast<HBRUSH>(SendMessageW(hwnd, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc),
                                            reinterpret_cast<LPARAM>(info.hwndList)));
  LOGBRUSH logical{};
  GetObjectW(brush, sizeof(logical), &logical);
  EXPECT_EQ(logical.lbColor, COLORREF{platform::clNavy});
  EXPECT_EQ(GetTextColor(dc), COLORREF{platform::clWhite});
  DeleteDC(dc);
}

}  // namespace controls_test
