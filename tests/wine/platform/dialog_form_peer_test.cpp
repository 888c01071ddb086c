// The installer's dialog forms on the real window system: fixed frames and the buttons of their
// caption, the greyed Close item, owned and maximised windows, the reports of activation and
// size, modal forms with the windows they disable, and message boxes.

#include "tests/wine/platform/controls_fixture.h"

namespace controls_test {

using platform::TBorderIcons;

namespace {

HWND HandleOf(TForm& form) { return reinterpret_cast<HWND>(form.Handle()); }

// The thread's message box: a dialog of the system's class on the screen.
BOOL CALLBACK FindBox(HWND hwnd, LPARAM data) {
  if (ClassOf(hwnd) == L"#32770" && IsWindowVisible(hwnd)) {
    *reinterpret_cast<HWND*>(data) = hwnd;
    return FALSE;
  }
  return TRUE;
}

struct SeenBox {
  HWND owner = nullptr;
  bool ownerEnabled = true;
  std::wstring text;
  int ticks = 0;
};
SeenBox seenBox;

// Looks at the box from within its own message loop, then presses its OK.
void CALLBACK AnswerBox(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
  if (box == nullptr && ++seenBox.ticks < 100) return;
  KillTimer(nullptr, timer);
  if (box == nullptr) return;
  seenBox.owner = GetWindow(box, GW_OWNER);
  seenBox.ownerEnabled = seenBox.owner != nullptr && IsWindowEnabled(seenBox.owner);
  // The box's text is its static control of the id 0xFFFF.
  seenBox.text = TextOf(GetDlgItem(box, 0xFFFF));
  PostMessageW(box, WM_COMMAND, IDOK, 0);
}

}  // namespace

TEST_F(ControlsOnWin32, FrameAndCaptionButtonsFollowTheBorderStyleAndIcons) {
  constexpr DWORD kButtons = WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  struct Case {
    const char* what;
    TFormBorderStyle style;
    TBorderIcons icons;
    DWORD frame;    // of WS_CAPTION | WS_THICKFRAME | WS_POPUP
    DWORD buttons;  // of kButtons
  };
  const Case cases[] = {
      {"sizeable", TFormBorderStyle::bsSizeable, {}, WS_CAPTION | WS_THICKFRAME, kButtons},
      {"fixed", TFormBorderStyle::bsSingle, {}, WS_CAPTION, kButtons},
      {"fixed without system menu: no buttons at all",
       TFormBorderStyle::bsSingle,
       {false, true, true},
       WS_CAPTION,
       0},
      {"fixed, minimise only",
       TFormBorderStyle::bsSingle,
       {true, true, false},
       WS_CAPTION,
       WS_SYSMENU | WS_MINIMIZEBOX},
      {"fixed, close only",
       TFormBorderStyle::bsSingle,
       {true, false, false},
       WS_CAPTION,
       WS_SYSMENU},
  };
  for (const Case& c : cases) {
    TForm dialog(nullptr);
    dialog.SetBorderStyle(c.style);
    dialog.SetBorderIcons(c.icons);
    dialog.SetBounds(50, 60, 300, 200);
    const HWND hwnd = HandleOf(dialog);
    EXPECT_EQ(StyleOf(hwnd) & (WS_CAPTION | WS_THICKFRAME | WS_POPUP), c.frame) << c.what;
    EXPECT_EQ(StyleOf(hwnd) & kButtons, c.buttons) << c.what;
    EXPECT_EQ(GetSystemMenu(hwnd, FALSE) != nullptr, c.icons.systemMenu) << c.what;
    // The bounds are the client area whatever the frame.
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 300) << c.what;
    EXPECT_EQ(client.bottom, 200) << c.what;
  }
}

TEST_F(ControlsOnWin32, GreyedCloseItemClosesNothingAndOwnedDisabledFormsAreMadeSo) {
  for (const bool greyBeforeWindow : {true, false}) {
    TForm dialog(nullptr);
    dialog.SetBorderStyle(TFormBorderStyle::bsSingle);
    dialog.SetOwnerForm(form);
    dialog.SetEnabled(false);
    int closes = 0;
    dialog.OnClose = [&closes](TComponent*) { ++closes; };
    if (greyBeforeWindow) dialog.DisableCloseItem();
    const HWND hwnd = HandleOf(dialog);
    if (!greyBeforeWindow) dialog.DisableCloseItem();

    EXPECT_EQ(GetWindow(hwnd, GW_OWNER), FormHwnd());
    EXPECT_FALSE(IsWindowEnabled(hwnd));
    dialog.SetEnabled(true);
    EXPECT_TRUE(IsWindowEnabled(hwnd));
    const UINT state = GetMenuState(GetSystemMenu(hwnd, FALSE), SC_CLOSE, MF_BYCOMMAND);
    EXPECT_TRUE(state & MF_GRAYED) << greyBeforeWindow;
    // Alt+F4 and the close box ask through the system menu's command.
    SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(closes, 0) << greyBeforeWindow;
  }
  // With the item left alone, the same command closes the form.
  TForm dialog(nullptr);
  dialog.SetBorderStyle(TFormBorderStyle::bsSingle);
  int closes = 0;
  dialog.OnClose = [&closes](TComponent*) { ++closes; };
  SendMessageW(HandleOf(dialog), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(closes, 1);
}

TEST_F(ControlsOnWin32, FormsReportActivationAndTheirOuterSize) {
  // Without a window manager, Wine marks the window maximised but leaves its size to the manager
  // that is not there, and cannot bring it back: only the state is looked at.
  TForm backdrop(nullptr);
  backdrop.SetBorderStyle(TFormBorderStyle::bsSingle);
  backdrop.SetBounds(40, 40, 320, 240);
  backdrop.SetWindowState(TWindowState::wsMaximized);
  int activations = 0;
  std::vector<std::pair<int, int>> sizes;
  backdrop.OnActivate = [&activations](TComponent*) { ++activations; };
  backdrop.OnResize = [&sizes, &backdrop](TComponent*) {
    sizes.emplace_back(backdrop.OuterWidth(), backdrop.OuterHeight());
  };
  backdrop.Show();
  Application().ProcessMessages();
  const HWND hwnd = HandleOf(backdrop);
  auto outer = [](HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    return std::pair<int, int>{rect.right - rect.left, rect.bottom - rect.top};
  };
  EXPECT_TRUE(IsZoomed(hwnd));
  EXPECT_EQ(backdrop.WindowState(), TWindowState::wsMaximized);
  ASSERT_FALSE(sizes.empty()) << "the first showing is not reported";
  EXPECT_EQ(sizes.back(), outer(hwnd));
  EXPECT_EQ(activations, 1);
  // Activated again (when a box it owned goes away, say); not when deactivated.
  SendMessageW(hwnd, WM_ACTIVATE, WA_CLICKACTIVE, 0);
  SendMessageW(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
  SendMessageW(hwnd, WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(activations, 3);
  backdrop.SetVisible(false);

  // A change of size by the program reports the size with the frame.
  TForm dialog(nullptr);
  dialog.SetBorderStyle(TFormBorderStyle::bsSingle);
  dialog.SetBounds(40, 40, 320, 240);
  const HWND dialogHwnd = HandleOf(dialog);
  int resizes = 0;
  dialog.OnResize = [&resizes](TComponent*) { ++resizes; };
  dialog.SetClientWidth(400);
  EXPECT_EQ(resizes, 1);
  EXPECT_EQ((std::pair<int, int>{dialog.OuterWidth(), dialog.OuterHeight()}), outer(dialogHwnd));
  EXPECT_GT(dialog.OuterWidth(), 400);
  EXPECT_GT(dialog.OuterHeight(), 240);
  EXPECT_EQ(dialog.ClientWidth(), 400);
}

// The installer's order of things: the backdrop is made disabled and enabled later by the
// program, here while the dialog is modal; another window is disabled by the program meanwhile.
TEST_F(ControlsOnWin32, ModalFormDisablesTheOtherWindowsAndGivesBackOnlyWhatItTook) {
  TForm backdrop(nullptr);
  backdrop.SetEnabled(false);
  backdrop.SetBounds(0, 0, 200, 100);
  HandleOf(backdrop);
  TForm keptDisabled(nullptr);
  keptDisabled.SetEnabled(false);
  HandleOf(keptDisabled);
  TForm other(nullptr);
  HandleOf(other);

  TForm dialog(nullptr);
  dialog.SetBorderStyle(TFormBorderStyle::bsSingle);
  dialog.SetOwnerForm(form);
  dialog.SetBounds(100, 100, 240, 120);
  int queries = 0;
  dialog.OnCloseQuery = [&queries](TComponent*, bool& canClose) { canClose = ++queries > 1; };

  struct During {
    bool formEnabled = true, otherEnabled = true, backdropEnabled = true, dialogEnabled = false;
    bool backdropAfterProgram = true, dialogVisibleAfterRefusal = false;
  } during;
  TTimer timer(nullptr);
  int step = 0;
  const HWND dialogHwnd = HandleOf(dialog);
  timer.OnTimer = [&](TComponent*) {
    switch (step++) {
      case 0:
        during.formEnabled = IsWindowEnabled(FormHwnd());
        during.otherEnabled = IsWindowEnabled(HandleOf(other));
        during.backdropEnabled = IsWindowEnabled(HandleOf(backdrop));
        during.dialogEnabled = IsWindowEnabled(dialogHwnd);
        backdrop.SetEnabled(true);
        other.SetEnabled(false);
        during.backdropAfterProgram = IsWindowEnabled(HandleOf(backdrop));
        PostMessageW(dialogHwnd, WM_CLOSE, 0, 0);  // refused
        break;
      case 1:
        during.dialogVisibleAfterRefusal = IsWindowVisible(dialogHwnd);
        PostMessageW(dialogHwnd, WM_CLOSE, 0, 0);  // accepted
        break;
      default:
        // Nothing more is expected; end the loop rather than hang.
        if (step > 20) {
          queries = 100;
          dialog.SetModalResult(platform::mrOk);
        }
        break;
    }
  };
  timer.SetInterval(30);
  const int result = dialog.ShowModal();
  timer.SetInterval(0);

  EXPECT_EQ(result, platform::mrCancel);
  EXPECT_EQ(queries, 2);
  EXPECT_FALSE(during.formEnabled);
  EXPECT_FALSE(during.otherEnabled);
  EXPECT_FALSE(during.backdropEnabled);
  EXPECT_TRUE(during.dialogEnabled);
  EXPECT_FALSE(during.backdropAfterProgram) << "enabled while the dialog is modal";
  EXPECT_TRUE(during.dialogVisibleAfterRefusal);

  EXPECT_FALSE(IsWindowVisible(dialogHwnd));
  EXPECT_TRUE(IsWindowEnabled(FormHwnd()));
  EXPECT_TRUE(IsWindowEnabled(HandleOf(backdrop))) << "the program's enabling is lost";
  EXPECT_FALSE(IsWindowEnabled(HandleOf(other))) << "the program's disabling is undone";
  EXPECT_FALSE(IsWindowEnabled(HandleOf(keptDisabled)));
  EXPECT_TRUE(backdrop.Enabled());
  EXPECT_FALSE(other.Enabled());
}

TEST_F(ControlsOnWin32, MessageBoxBelongsToTheActiveFormAndBreaksLinesAtCr) {
  SetActiveWindow(FormHwnd());
  ASSERT_EQ(GetActiveWindow(), FormHwnd());
  seenBox = SeenBox{};
  SetTimer(nullptr, 0, 50, AnswerBox);
  const int answer = Windows().ShowMessageBox("一行目\r二行目\r\n三行目", "SETUP",
                                              platform::mb::kOk | platform::mb::kIconError);
  EXPECT_EQ(answer, platform::mb::kIdOk);
  EXPECT_EQ(seenBox.owner, FormHwnd());
  EXPECT_FALSE(seenBox.ownerEnabled);
  EXPECT_EQ(seenBox.text, L"一行目\r\n二行目\r\n三行目");
  EXPECT_TRUE(IsWindowEnabled(FormHwnd()));
}

}  // namespace controls_test
