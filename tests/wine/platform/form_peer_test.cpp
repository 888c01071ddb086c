// Forms on the real window system: their window, bounds and states, colours and fonts handed
// down, the order of their controls and the tool tip that shows the hints.

#include "tests/wine/platform/controls_fixture.h"

namespace controls_test {

// Builds real forms and controls and then asks the window system itself, through their handles,
// what became of them: styles, rectangles, text, stacking order, fonts, pixels and tool tip
// entries. Most tests work on the fixture's form and add controls to it with Make; the sizeable
// form and the hint table build forms of their own. Messages sent with SendMessageW are handled
// before the call returns, so results are checked at once; only the test that shows the tip has to
// pump messages. Several tests put back what they changed, such as the application's title or the
// form's font and hint.
TEST_F(ControlsOnWin32, BorderlessFormIsAFramelessPopupCentredOnTheWorkAreaWithTitleAndIcon) {
  const HWND hwnd = FormHwnd();
  EXPECT_EQ(ClassOf(hwnd), L"MelodanWindow");
  const DWORD style = StyleOf(hwnd);
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME | WS_BORDER));
  EXPECT_TRUE(IsWindowVisible(hwnd));

  RECT window, client;
  GetWindowRect(hwnd, &window);
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right, 400);
  EXPECT_EQ(client.bottom, 300);
  // Without a frame the window and its client area coincide, so both measure 400 by 300.
  EXPECT_EQ(window.right - window.left, 400);
  EXPECT_EQ(window.bottom - window.top, 300);

  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // The gaps on both sides must match. One pixel of difference is allowed because an odd remainder
  // cannot be halved: 625 spare pixels split into 312 and 313.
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
  const std::string title = Application().Title;
  // A set title would win over the caption, so it is emptied until the handle has been obtained,
  // then put back.
  Application().Title.clear();
  TForm sizeable(nullptr);
  sizeable.SetCaption("見出し");
  sizeable.SetIconName("NO_SUCH_ICON");
  sizeable.SetBounds(100, 120, 300, 200);
  const HWND hwnd = reinterpret_cast<HWND>(sizeable.Handle());
  Application().Title = title;

  // WS_OVERLAPPEDWINDOW is several bits together; comparing the masked value with the whole
  // requires each of them, where a plain truth test would accept one.
  EXPECT_EQ(StyleOf(hwnd) & WS_OVERLAPPEDWINDOW, DWORD{WS_OVERLAPPEDWINDOW});
  EXPECT_FALSE(IsWindowVisible(hwnd));
  EXPECT_EQ(TextOf(hwnd), L"見出し");
  EXPECT_EQ(SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0), 0);
  // GetClientRect's origin is 0, 0, so its right and bottom are the width and height; the place on
  // the screen has to come from ClientToScreen.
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
  SetWindowPos(hwnd, nullptr, window.left + 50, window.top + 30, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The offset is applied to the outer window, but the client area shifts by the same amount: 100
  // + 50 and 120 + 30 both give 150.
  EXPECT_EQ(sizeable.Left(), 150);
  EXPECT_EQ(sizeable.Top(), 150);
  sizeable.SetClientHeight(250);
  // A form that still held 100, 120 would jump back there when its new height is applied.
  EXPECT_EQ(clientBounds(), (std::vector<LONG>{150, 150, 300, 250}));
}

TEST_F(ControlsOnWin32, MinimisedAndRestoredFormKeepsItsStateAndPlaceInStep) {
  const HWND hwnd = FormHwnd();
  // The place is read before minimising, because the system parks a minimised window at other
  // coordinates, which the form must not take for its own.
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
  // The point 5, 5 lies outside the label, which starts at 10, 10, so it shows the form's own
  // painting.
  EXPECT_EQ(Picture::Of(FormHwnd())->At(5, 5), Rgb(kFormColor));
  EXPECT_EQ(Picture::Of(Hwnd(*label))->At(1, 1), Rgb(kFormColor));

  // Clears any repaint still pending, so that the update region found below can only come from the
  // change of colour.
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

TEST_F(ControlsOnWin32, LaterControlsLieAboveEarlierOnesAndLabelsBelowWindowedOnes) {
  const TControl* placed[] = {Make<TLabel>(0, 0, 50, 20), Make<TButton>(0, 0, 50, 20),
                              Make<TLabel>(0, 0, 50, 20), Make<TButton>(0, 0, 50, 20)};
  std::vector<HWND> topToBottom;
  // GW_CHILD gives the topmost child and GW_HWNDNEXT the one below it, so the list runs from top
  // to bottom.
  for (HWND h = GetWindow(FormHwnd(), GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) {
    topToBottom.push_back(h);
  }
  // The creation order was label 0, button 1, label 2, button 3. Label 2 lies above label 0 but
  // stays under button 1, although it was made later.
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
  // A negative lfHeight asks for a character height in pixels, so a 12 pixel font reads back as
  // -12.
  EXPECT_EQ(FontOf(Hwnd(*inherits)).lfHeight, -12);
  EXPECT_EQ(FontOf(Hwnd(*own)).lfHeight, -11);
  EXPECT_STREQ(FontOf(Hwnd(*own)).lfFaceName, L"ＭＳ Ｐ明朝");

  TFont bigger = form->Font();
  bigger.heightPx = 16;
  form->SetFont(bigger);
  EXPECT_EQ(FontOf(Hwnd(*inherits)).lfHeight, -16);
  EXPECT_EQ(FontOf(Hwnd(*own)).lfHeight, -11);
  // Points, when no pixel height is given: 9 points at 96 dots per inch.
  TFont points;
  points.size = 9;
  form->SetFont(points);
  // A point is 1/72 inch, so 9 * 96 / 72 = 12 pixels.
  EXPECT_EQ(FontOf(Hwnd(*inherits)).lfHeight, -12);
  EXPECT_EQ(FontOf(Hwnd(*inherits)).lfCharSet, SHIFTJIS_CHARSET);

  TFont original;
  original.heightPx = 12;
  original.color = platform::clWhite;
  form->SetFont(original);
}

TEST_F(ControlsOnWin32, EveryControlIsAToolOfTheFormsTipAndGetsItsEffectiveHint) {
  const HWND tooltip = TooltipOf(FormHwnd());
  ASSERT_NE(tooltip, nullptr);
  EXPECT_EQ(StyleOf(tooltip) & (TTS_ALWAYSTIP | TTS_NOPREFIX), DWORD{TTS_ALWAYSTIP | TTS_NOPREFIX});
  // A tip without a maximum width shows its text on a single line, which would spoil the two-line
  // hint below.
  EXPECT_GT(SendMessageW(tooltip, TTM_GETMAXTIPWIDTH, 0, 0), 0) << "line breaks are not kept";
  TOOLINFOW formTool{};
  // This size leaves out the structure's last member, which common controls before version 6 do
  // not know.
  formTool.cbSize = TTTOOLINFOW_V2_SIZE;
  formTool.hwnd = FormHwnd();
  formTool.uId = reinterpret_cast<UINT_PTR>(FormHwnd());
  EXPECT_TRUE(SendMessageW(tooltip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&formTool)))
      << "the form itself is no tool";
  // The form is already a tool, so only the difference from this count is checked.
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
  label->SetShowHint(false);
  EXPECT_EQ(tipText(*label), L"");
  form->SetHint("");

  // The label was made last, so it is the one deleted. Its entry must go from made_ too, or the
  // list would keep a dangling pointer; the tip must drop the tool by itself.
  delete made_.back();
  made_.pop_back();
  EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), before + 1);
}

// The tip learns of the mouse from the controls' own windows, which hand it their mouse
// messages: it shows the hint of the control the pointer rests on, and a press hides it.
TEST_F(ControlsOnWin32, TheHintShowsWhereThePointerRestsAndAPressHidesIt) {
  const HWND tooltip = TooltipOf(FormHwnd());
  ASSERT_NE(tooltip, nullptr);
  // Shortens the wait before a tip appears to 10 ms, well inside the 3 second limit below.
  SendMessageW(tooltip, TTM_SETDELAYTIME, TTDT_INITIAL, 10);
  bool pressed = false;
  auto* button = Make<TButton>(40, 40, 120, 40);
  button->SetHint("ボタンのヒント");
  button->OnMouseDown = [&](TComponent*, TMouseButton, TShiftState, int, int) { pressed = true; };
  // Pointer moves and the tip's timers arrive through the message queue, so waiting without
  // pumping would never show the tip. The condition is asked once more at the end, so one met just
  // at the limit still counts.
  auto pumpUntil = [](const std::function<bool()>& done) {
    const Clock::time_point start = Clock::now();
    while (!done() && MsSince(start) < 3000) {
      Application().ProcessMessages();
      Sleep(5);
    }
    return done();
  };
  RECT r;
  GetWindowRect(Hwnd(*button), &r);
  SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  EXPECT_TRUE(pumpUntil([&] { return IsWindowVisible(tooltip) != FALSE; }))
      << "no tip over the control";
  EXPECT_EQ(TipText(FormHwnd(), Hwnd(*button)), L"ボタンのヒント");

  // The press reaches the control first, and the tip goes.
  SendMessageW(Hwnd(*button), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  SendMessageW(Hwnd(*button), WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  EXPECT_TRUE(pressed);
  EXPECT_TRUE(pumpUntil([&] { return IsWindowVisible(tooltip) == FALSE; }))
      << "the tip stays after a press";
  // Takes the pointer off the button, so that it does not rest over a control afterwards.
  SetCursorPos(0, 0);
}

TEST(EffectiveHint, FollowsShowHintUpTheParentsAndFallsBackToTheEnclosingHint) {
  // kInherit means SetShowHint is not called at all, since a call with either value gives the
  // control a setting of its own.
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
      if (setting.first != kInherit) control->SetShowHint(setting.first == kOn);
      control->SetHint(setting.second);
    }
    // Whether to show and what to show are looked up separately. With the form off with "F" and
    // the child on with an empty hint, the child's own setting allows the hint and the text still
    // comes from the form.
    EXPECT_EQ(platform::win32::EffectiveHint(*child), c.expected) << c.what;
  }
}

}  // namespace controls_test
