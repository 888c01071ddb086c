// The message loop, its clock and timers, the end of the program, the window drag and the file
// dialogs' filter on the real window system.

#include "tests/wine/platform/controls_fixture.h"
// The fixture brings <windows.h>, which must come first.
#include <dlgs.h>

namespace controls_test {

TEST_F(ControlsOnWin32, FiftyMillisecondTimerTicksTwentyTimesASecondFromTheMessageLoop) {
  TTimer timer(nullptr);
  std::vector<double> ticks;
  const auto start = Clock::now();
  timer.OnTimer = [&ticks, start](TComponent*) { ticks.push_back(MsSince(start)); };
  timer.SetInterval(50);
  while (MsSince(start) < 1000) Application().HandleMessage();
  timer.SetInterval(0);
  ASSERT_GE(ticks.size(), 2u);
  const double meanPeriod = (ticks.back() - ticks.front()) / static_cast<double>(ticks.size() - 1);
  std::printf("[ measured ] %zu ticks in 1 s, mean period %.2f ms\n", ticks.size(), meanPeriod);
  EXPECT_GE(ticks.size(), 15u);
  EXPECT_LE(ticks.size(), 25u);
}

TEST_F(ControlsOnWin32, WaitForMessageSleepsUntilItsTimeOrAMessage) {
  // A platform timer that an earlier test's timer left armed fires once more for nothing and
  // ends itself: it is let come and go first, so that it cannot cut the idle wait short.
  Application().ProcessMessages();
  Sleep(120);
  Application().ProcessMessages();
  auto& windows = Windows();

  auto start = Clock::now();
  windows.WaitForMessage(windows.NowUs() + 30000);
  const double idleMs = MsSince(start);
  std::printf("[ measured ] idle wait of 30 ms took %.2f ms\n", idleMs);
  EXPECT_GE(idleMs, 29.0);
  EXPECT_LE(idleMs, 60.0);

  PostMessageW(FormHwnd(), WM_NULL, 0, 0);
  start = Clock::now();
  windows.WaitForMessage(windows.NowUs() + 1000000);
  EXPECT_LT(MsSince(start), 10.0);
  Application().ProcessMessages();

  // A message from another thread wakes the wait. The time is taken before the thread starts:
  // the thread may well run its 20 ms before this thread is back.
  const HWND target = FormHwnd();
  start = Clock::now();
  std::thread poster([target] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    PostMessageW(target, WM_NULL, 0, 0);
  });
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
  Application().ProcessMessages();
  EXPECT_FALSE(quitWaiting());
  Application().Restart();

  // A program started again before the loop took the quit message of the one before.
  Application().Terminate();
  Application().Restart();
  Application().ProcessMessages();
  EXPECT_FALSE(Application().Terminated());

  // Someone else posts the quit message: the program ends, without posting another.
  PostQuitMessage(0);
  Application().ProcessMessages();
  EXPECT_TRUE(Application().Terminated());
  EXPECT_FALSE(quitWaiting());
  Application().Restart();
  Application().ProcessMessages();
  EXPECT_FALSE(Application().Terminated());
}

TEST_F(ControlsOnWin32, StartWindowDragReturnsWhenTheButtonIsUp) {
  // The move loop ends at the release; here it is already waiting.
  PostMessageW(FormHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  const auto start = Clock::now();
  Windows().StartWindowDrag(*form, 5, 5);
  Application().ProcessMessages();
  EXPECT_LT(MsSince(start), 1000.0);
  EXPECT_NE(GetCapture(), FormHwnd());
  EXPECT_TRUE(IsWindowVisible(FormHwnd()));
}

// The platform's modal loops run instead of ours: the move loop of a dragged window, a message
// box, a file dialog. Timers must go on ticking on their grid there (a take recorded while the
// window is dragged would otherwise come out short by the drag).
namespace {

BOOL CALLBACK FindDialog(HWND window, LPARAM out) {
  if (IsWindowVisible(window) && ClassOf(window) == L"#32770") {
    *reinterpret_cast<HWND*>(out) = window;
    return FALSE;
  }
  return TRUE;
}

// The first visible dialog-class window of a thread.
HWND DialogOfThread(DWORD thread) {
  HWND found = nullptr;
  EnumThreadWindows(thread, &FindDialog, reinterpret_cast<LPARAM>(&found));
  return found;
}

// Ticks of a 50 ms timer counted over 700 ms while `modal` runs its loop: from the moment
// `ready` (polled on another thread) finds the loop running to `end`, which ends it.
std::size_t TicksDuring(const std::function<void()>& modal, const std::function<HWND()>& ready,
                        const std::function<void(HWND)>& end) {
  TTimer timer(nullptr);
  std::atomic<std::size_t> ticks = 0;
  timer.OnTimer = [&ticks](TComponent*) { ++ticks; };
  timer.SetInterval(50);
  std::size_t counted = 0;
  std::thread watcher([&] {
    HWND window = nullptr;
    for (int i = 0; i < 250 && (window = ready()) == nullptr; ++i) Sleep(20);
    const std::size_t before = ticks;
    Sleep(700);
    counted = ticks - before;
    end(window);
  });
  modal();
  watcher.join();
  timer.SetInterval(0);
  std::printf("[ measured ] %zu ticks of 50 ms in 700 ms of a modal loop\n", counted);
  return counted;
}

}  // namespace

TEST_F(ControlsOnWin32, TimersTickInsideThePlatformsModalLoops) {
  const DWORD thread = GetCurrentThreadId();
  const HWND formWindow = FormHwnd();
  const auto dialog = [thread] { return DialogOfThread(thread); };
  struct Case {
    const char* what;
    std::function<void()> modal;
    std::function<HWND()> ready;
    std::function<void(HWND)> end;
  };
  const Case cases[] = {
      {"window drag", [this] { Windows().StartWindowDrag(*form, 5, 5); },
       [formWindow] { return formWindow; },
       [](HWND window) { PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(5, 5)); }},
      {"message box", [] { Windows().ShowMessageBox("待つ", "箱", platform::mb::kOk); }, dialog,
       [](HWND box) { PostMessageW(box, WM_COMMAND, IDOK, 0); }},
      {"file dialog",
       [] {
         platform::FileDialogRequest request;
         request.filter = "テキスト・ファイル(*.txt)|*.txt";
         (void)Windows().ExecuteFileDialog(request);
       },
       dialog, [](HWND box) { PostMessageW(box, WM_COMMAND, IDCANCEL, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Application().ProcessMessages();
    // 14 on the grid; a file dialog busy with its folder may hold one or two back. Without
    // the platform's timer standing in for ours there are none.
    EXPECT_GE(TicksDuring(c.modal, c.ready, c.end), 10u);
  }
}

// A name typed without extension gets the extension of the file type chosen in the dialog when
// that names one, else the program's default: the platform's dialog does it by itself, and a
// record saved with the MIDI type chosen becomes a MIDI file.
TEST_F(ControlsOnWin32, SaveDialogAddsTheChosenTypesExtension) {
  const DWORD thread = GetCurrentThreadId();
  for (const auto& [type, expected] :
       {std::pair{1, "song.txt"}, std::pair{2, "song.txt"}, std::pair{3, "song.mid"}}) {
    SCOPED_TRACE(type);
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Save;
    request.filter =
        "テキスト・ファイル(*.txt)|*.txt|すべてのファイル(*.*)|*.*|MIDIファイル(*.mid)|*.mid";
    request.defaultExt = "txt";
    std::thread user([thread, type = type] {
      HWND dialog = nullptr;
      for (int i = 0; i < 250 && (dialog = DialogOfThread(thread)) == nullptr; ++i) Sleep(20);
      Sleep(300);
      // The file type list, then the name, as the user would choose and type them.
      const HWND types = GetDlgItem(dialog, cmb1);
      SendMessageW(types, CB_SETCURSEL, static_cast<WPARAM>(type - 1), 0);
      for (const WORD note : {CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}) {
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(cmb1, note), reinterpret_cast<LPARAM>(types));
      }
      SetDlgItemTextW(dialog, edt1, L"song");
      SetDlgItemTextW(dialog, cmb13, L"song");
      PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    const bool chosen = Windows().ExecuteFileDialog(request);
    user.join();
    ASSERT_TRUE(chosen);
    const std::string& name = request.fileName;
    EXPECT_EQ(name.substr(name.find_last_of('\\') + 1), expected) << name;
    EXPECT_EQ(request.filterIndex, type);
  }
}

TEST(FileDialogFilter, BecomesANulSeparatedListEndedByTwoNuls) {
  const std::wstring nul(1, L'\0');
  const std::wstring expected = L"テキスト・ファイル(*.txt)" + nul + L"*.txt" + nul +
                                L"すべてのファイル(*.*)" + nul + L"*.*" + nul + nul;
  EXPECT_EQ(platform::win32::FileDialogFilter(
                "テキスト・ファイル(*.txt)|*.txt|すべてのファイル(*.*)|*.*"),
            expected);
  EXPECT_EQ(platform::win32::FileDialogFilter(""), L"");
}

}  // namespace controls_test
