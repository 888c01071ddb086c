// The platform's message loop on the program's 1 ms clock, message boxes, the shell and the end
// of the program.

#include <windows.h>
// <windows.h> must come first.
#include <commctrl.h>
#include <mmsystem.h>
#include <objbase.h>
#include <shellapi.h>

#include <algorithm>
#include <limits>

#include "platform/ui/application.h"
#include "platform/ui/timer.h"
#include "platform/ui/window_system.h"
#include "platform/win32/peers/peer.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/window_system.h"

namespace platform::win32 {

// The components handle and post the platform's messages by these numbers, and their boxes
// take the platform's flags.
static_assert(kWmNull == WM_NULL && kWmClose == WM_CLOSE && kWmUser == WM_USER &&
              kWmMouseMove == WM_MOUSEMOVE && kWmLButtonDown == WM_LBUTTONDOWN &&
              kWmLButtonUp == WM_LBUTTONUP && kWmRButtonDown == WM_RBUTTONDOWN &&
              kWmRButtonUp == WM_RBUTTONUP && kWmMButtonDown == WM_MBUTTONDOWN &&
              kWmMButtonUp == WM_MBUTTONUP && kWmSysCommand == WM_SYSCOMMAND);
static_assert(kMkLButton == MK_LBUTTON && kMkRButton == MK_RBUTTON && kMkShift == MK_SHIFT &&
              kMkControl == MK_CONTROL && kMkMButton == MK_MBUTTON);
static_assert(mb::kOk == MB_OK && mb::kOkCancel == MB_OKCANCEL &&
              mb::kYesNoCancel == MB_YESNOCANCEL && mb::kYesNo == MB_YESNO &&
              mb::kIconError == MB_ICONERROR && mb::kIconQuestion == MB_ICONQUESTION &&
              mb::kIconWarning == MB_ICONWARNING && mb::kIconInformation == MB_ICONINFORMATION &&
              mb::kIdOk == IDOK && mb::kIdCancel == IDCANCEL && mb::kIdYes == IDYES &&
              mb::kIdNo == IDNO);
static_assert(sizeof(WindowHandle) == sizeof(HWND));
static_assert(kVkEscape == VK_ESCAPE && kVkPageUp == VK_PRIOR && kVkPageDown == VK_NEXT);

Win32WindowSystem::Win32WindowSystem() {
  LARGE_INTEGER value;
  QueryPerformanceFrequency(&value);
  frequency_ = value.QuadPart;
  QueryPerformanceCounter(&value);
  start_ = value.QuadPart;
  // Waits and timers on the 1 ms clock need the system's timer to tick every millisecond.
  timeBeginPeriod(1);
  INITCOMMONCONTROLSEX controls{sizeof(controls),
                                ICC_UPDOWN_CLASS | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  // The shell may hand a document to handlers that need a single-threaded apartment.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
}

Win32WindowSystem::~Win32WindowSystem() {
  if (platformTimer_ != 0) KillTimer(nullptr, platformTimer_);
  timeEndPeriod(1);
}

std::int64_t Win32WindowSystem::NowUs() {
  LARGE_INTEGER value;
  QueryPerformanceCounter(&value);
  const std::int64_t ticks = value.QuadPart - start_;
  return ticks / frequency_ * 1000000 + ticks % frequency_ * 1000000 / frequency_;
}

namespace {

// MWMO_INPUTAVAILABLE: messages already seen but left in the queue count too.
bool WaitForInput(DWORD timeoutMs) {
  return MsgWaitForMultipleObjectsEx(0, nullptr, timeoutMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE) !=
         WAIT_TIMEOUT;
}

// The active window of the thread; while the program is not in the foreground the thread has
// none, and the top-most of its forms that takes input stands in.
HWND BoxOwner() {
  if (HWND active = GetActiveWindow()) return active;
  for (HWND window = GetTopWindow(nullptr); window != nullptr;
       window = GetWindow(window, GW_HWNDNEXT)) {
    if (PeerOfWindow(window) != nullptr && IsWindowVisible(window) && IsWindowEnabled(window)) {
      return window;
    }
  }
  return nullptr;
}

}  // namespace

void Win32WindowSystem::WaitForMessage(std::int64_t untilUs) {
  if (untilUs == std::numeric_limits<std::int64_t>::max()) {
    WaitForInput(INFINITE);
    return;
  }
  // The system's waits end on millisecond ticks and a little late: sleep until about a
  // millisecond before the time, then give the processor away in turns for the rest, so that
  // a wait ends within a fraction of a millisecond of its time without keeping a core busy.
  for (;;) {
    const std::int64_t left = untilUs - NowUs();
    if (left <= 0) return;
    if (left >= 2000) {
      const auto sleepMs =
          static_cast<DWORD>(std::min<std::int64_t>((left - 1000) / 1000, 0x7FFFFFFF));
      if (WaitForInput(sleepMs)) return;
      continue;
    }
    if (WaitForInput(0)) return;
    SwitchToThread();
  }
}

bool Win32WindowSystem::PostWindowMessage(WindowHandle window, std::uint32_t msg,
                                          std::uintptr_t wParam, std::intptr_t lParam) {
  return PostMessageW(reinterpret_cast<HWND>(window), msg, wParam, lParam) != FALSE;
}

namespace {

// A key for a form that handles keys as a dialog does, which the dialog manager has taken.
bool IsDialogKey(MSG& msg) {
  if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST || msg.hwnd == nullptr) return false;
  const HWND root = GetAncestor(msg.hwnd, GA_ROOT);
  const Win32Peer* peer = PeerOfWindow(root);
  const auto* form = peer != nullptr ? dynamic_cast<const TForm*>(&peer->Control()) : nullptr;
  return form != nullptr && form->DialogKeys() && IsDialogMessageW(root, &msg);
}

// The focused window takes typed text: an edit field, or an editable memo (which is one).
bool TextFocus() {
  HWND focus = GetFocus();
  if (focus == nullptr) return false;
  wchar_t name[16] = {};
  GetClassNameW(focus, name, 16);
  return lstrcmpiW(name, L"Edit") == 0 && (GetWindowLongW(focus, GWL_STYLE) & ES_READONLY) == 0;
}

// The focused window is a combo box (or the edit field inside one) whose list is dropped down:
// Escape, Return and the arrows are the list's.
bool ListOpen() {
  HWND focus = GetFocus();
  for (int level = 0; focus != nullptr && level < 2; ++level, focus = GetParent(focus)) {
    wchar_t name[16] = {};
    GetClassNameW(focus, name, 16);
    if (lstrcmpiW(name, L"ComboBox") == 0) {
      return SendMessageW(focus, CB_GETDROPPEDSTATE, 0, 0) != FALSE;
    }
  }
  return false;
}

// A key press or release that the form it belongs to takes before its focused control (the
// keyboard window plays notes by the keys' places). Taken keys are not translated into
// characters either.
bool IsFormPreviewKey(const MSG& msg) {
  // With the focus nowhere, the active window gets every key as a system key; only those
  // pressed with Alt (context bit 29) are system keys of their own.
  const bool noFocusKey =
      (msg.message == WM_SYSKEYDOWN || msg.message == WM_SYSKEYUP) && (msg.lParam & (1 << 29)) == 0;
  if ((msg.message != WM_KEYDOWN && msg.message != WM_KEYUP && !noFocusKey) ||
      msg.hwnd == nullptr) {
    return false;
  }
  const Win32Peer* peer = PeerOfWindow(GetAncestor(msg.hwnd, GA_ROOT));
  auto* form = peer != nullptr ? dynamic_cast<TForm*>(&peer->Control()) : nullptr;
  if (form == nullptr) return false;
  const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  if (!(down ? form->OnKeyPreviewDown : form->OnKeyPreviewUp)) return false;
  KeyStroke key;
  key.scanCode = static_cast<std::uint16_t>(((msg.lParam >> 16) & 0xFF) |
                                            ((msg.lParam & (1 << 24)) != 0 ? 0x100 : 0));
  key.virtualKey = static_cast<std::uint16_t>(msg.wParam);
  key.repeat = down && (msg.lParam & (1 << 30)) != 0;
  key.textFocus = TextFocus();
  key.listOpen = ListOpen();
  return form->PreviewKey(down, key);
}

}  // namespace

void Win32WindowSystem::ProcessMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      if (ownQuitPending_) {
        // The echo of Terminate, which has already ended the loop.
        ownQuitPending_ = false;
      } else {
        takingQuit_ = true;
        Application().Terminate();
        takingQuit_ = false;
      }
      continue;
    }
    if (IsFormPreviewKey(msg) || IsDialogKey(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  TTimer::FireDue(NowUs());
}

namespace {

void CALLBACK OnPlatformTimer(HWND, UINT, UINT_PTR, DWORD) {
  static_cast<Win32WindowSystem&>(Windows()).PlatformTimerCame();
}

}  // namespace

// Our loop fires the timers on the 1 ms clock by itself. The platform's modal loops (the move
// loop of a dragged window, message boxes, file dialogs) dispatch only the platform's timer
// messages, so one of those is kept armed no later than the next due time: in our loop it finds
// nothing due or fires a tick a little early in place of the wait; in a modal loop it is the
// tick. Starting and stopping timers (every key press does both) only re-arms it when the next
// due time comes earlier than it is armed for; a timer that came early or for nothing re-arms
// or ends itself.
void Win32WindowSystem::TimersRescheduled() {
  const std::int64_t due = TTimer::NextDue();
  if (due == std::numeric_limits<std::int64_t>::max()) return;
  if (platformTimer_ != 0 && armedForMs_ <= due) return;
  ArmPlatformTimer(due);
}

void Win32WindowSystem::ArmPlatformTimer(std::int64_t dueMs) {
  const std::int64_t delay =
      std::clamp<std::int64_t>(dueMs - NowMs(), USER_TIMER_MINIMUM, 0x7FFFFFFF);
  // With no window the identifier names the timer to replace; a new one is made when it is 0.
  const UINT_PTR id = SetTimer(nullptr, platformTimer_, static_cast<UINT>(delay), &OnPlatformTimer);
  if (id == 0) return;
  platformTimer_ = id;
  armedForMs_ = dueMs;
}

void Win32WindowSystem::PlatformTimerCame() {
  TTimer::FireDue(NowUs());
  const std::int64_t due = TTimer::NextDue();
  if (due != std::numeric_limits<std::int64_t>::max()) {
    ArmPlatformTimer(due);
    return;
  }
  KillTimer(nullptr, platformTimer_);
  platformTimer_ = 0;
  armedForMs_ = -1;
}

void Win32WindowSystem::HandleMessage() {
  WaitForMessage(TTimer::NextDueUs());
  ProcessMessages();
}

void Win32WindowSystem::PostQuit() {
  if (takingQuit_) return;
  ownQuitPending_ = true;
  PostQuitMessage(0);
}

int Win32WindowSystem::ShowMessageBox(const std::string& text, const std::string& caption,
                                      unsigned flags) {
  // The box belongs to a window of the program, which it disables while it is up: a modal form
  // stays modal, and the box cannot go behind it.
  return MessageBoxW(BoxOwner(), WideLines(text).c_str(), Wide(caption).c_str(), flags);
}

void Win32WindowSystem::ShellOpen(const std::string& document) {
  ShellExecuteW(nullptr, L"open", Wide(document).c_str(), L"", L"", SW_SHOWNORMAL);
}

}  // namespace platform::win32
