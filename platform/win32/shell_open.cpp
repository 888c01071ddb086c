// Opening through ShellExecuteW and the shell's restart prompt.

#include "platform/system/shell_open.h"

#include <windows.h>
// <windows.h> must come first.
#include <shellapi.h>

#include "platform/win32/proc_address.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/wide_text.h"

namespace platform::shell {

namespace {

// The restart prompt has no name in shell32's exports, only this number; its prompt text comes
// before the shell's own question, and the flags say which way to end the session.
using RestartDialogEntry = int(WINAPI*)(HWND owner, LPCWSTR prompt, DWORD flags);
constexpr WORD kRestartDialogOrdinal = 59;

}  // namespace

bool Open(const std::string& file, const std::string& parameters) {
  const std::wstring wideFile = win32::Wide(file);
  const std::wstring wideParameters = win32::Wide(parameters);
  const HINSTANCE result =
      ShellExecuteW(GetDesktopWindow(), L"open", wideFile.c_str(),
                    parameters.empty() ? nullptr : wideParameters.c_str(), nullptr, SW_SHOWNORMAL);
  // The result is a number posing as a handle: above 32 for success, an error code otherwise.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

bool AskToRestart(WindowHandle owner) {
  // Held for the call: the prompt's module must not go while it is shown.
  const win32::UniqueModule shell(LoadLibraryW(L"shell32.dll"));
  if (!shell) return false;
  const auto restartDialog =
      win32::ProcAddressByOrdinal<RestartDialogEntry>(shell.Get(), kRestartDialogOrdinal);
  // Without the prompt nobody agreed to anything.
  if (restartDialog == nullptr) return false;
  // Only IDYES says the restart was started: some shells return 0 for a No (or for nothing at
  // all), and a restart taken for started would leave the user without the notice that the
  // next start finishes the work.
  return restartDialog(reinterpret_cast<HWND>(owner), nullptr, EWX_REBOOT) == IDYES;
}

}  // namespace platform::shell
