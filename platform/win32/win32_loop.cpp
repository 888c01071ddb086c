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

#include "platform/application.h"
#include "platform/timer.h"
#include "platform/win32/win32_text.h"
#include "platform/win32/win32_windows.h"

namespace platform::win32 {

Win32WindowSystem::Win32WindowSystem() {
  LARGE_INTEGER value;
  QueryPerformanceFrequency(&value);
  frequency_ = value.QuadPart;
  QueryPerformanceCounter(&value);
  start_ = value.QuadPart;
  // Waits and timers on the 1 ms clock need the system's timer to tick every millisecond.
  timeBeginPeriod(1);
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_UPDOWN_CLASS | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  // The shell may hand a document to handlers that need a single-threaded apartment.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
}

Win32WindowSystem::~Win32WindowSystem() { timeEndPeriod(1); }

std::int64_t Win32WindowSystem::NowMs() {
  LARGE_INTEGER value;
  QueryPerformanceCounter(&value);
  const std::int64_t ticks = value.QuadPart - start_;
  return ticks / frequency_ * 1000 + ticks % frequency_ * 1000 / frequency_;
}

void Win32WindowSystem::WaitForMessage(std::int64_t untilMs) {
  for (;;) {
    DWORD timeout = INFINITE;
    if (untilMs != std::numeric_limits<std::int64_t>::max()) {
      const std::int64_t left = untilMs - NowMs();
      if (left <= 0) return;
      timeout = static_cast<DWORD>(std::min<std::int64_t>(left, INFINITE - 1));
    }
    // MWMO_INPUTAVAILABLE: messages already seen but left in the queue count too.
    const DWORD result =
        MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    // A wait that ends early by the clock's rounding waits the rest.
    if (result != WAIT_TIMEOUT) return;
  }
}

bool Win32WindowSystem::PostWindowMessage(WindowHandle window, std::uint32_t msg,
                                          std::uintptr_t wParam, std::intptr_t lParam) {
  return PostMessageW(reinterpret_cast<HWND>(window), msg, wParam, lParam) != FALSE;
}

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
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  TTimer::FireDue(NowMs());
}

void Win32WindowSystem::HandleMessage() {
  WaitForMessage(TTimer::NextDue());
  ProcessMessages();
}

void Win32WindowSystem::PostQuit() {
  if (takingQuit_) return;
  ownQuitPending_ = true;
  PostQuitMessage(0);
}

int Win32WindowSystem::ShowMessageBox(const std::string& text, const std::string& caption,
                                      unsigned flags) {
  return MessageBoxW(GetActiveWindow(), Wide(text).c_str(), Wide(caption).c_str(), flags);
}

void Win32WindowSystem::ShellOpen(const std::string& document) {
  ShellExecuteW(nullptr, L"open", Wide(document).c_str(), L"", L"", SW_SHOWNORMAL);
}

}  // namespace platform::win32
