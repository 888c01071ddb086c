// The system's file open and save dialogs.

#include <windows.h>
// <windows.h> must come first.
#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "platform/win32/wide_text.h"
#include "platform/win32/window_system.h"

namespace platform::win32 {

namespace {

// Room for a long path that the user may type.
constexpr std::size_t kFileNameChars = 32768;

}  // namespace

std::wstring FileDialogFilter(const std::string& filter) {
  if (filter.empty()) return {};
  std::wstring list = Wide(filter);
  for (wchar_t& c : list) {
    if (c == L'|') c = L'\0';
  }
  list.append(2, L'\0');
  return list;
}

bool Win32WindowSystem::ExecuteFileDialog(FileDialogRequest& request) {
  const std::wstring filter = FileDialogFilter(request.filter);
  std::string extension = request.defaultExt;
  // The dialog wants the extension without its dot.
  if (!extension.empty() && extension.front() == '.') extension.erase(0, 1);
  const std::wstring defaultExt = Wide(extension);
  std::vector<wchar_t> file(kFileNameChars, L'\0');
  const std::wstring proposed = Wide(request.fileName);
  std::copy_n(proposed.begin(), std::min(proposed.size(), file.size() - 1), file.begin());

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = GetActiveWindow();
  dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
  dialog.nFilterIndex = static_cast<DWORD>(std::max(request.filterIndex, 0));
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrDefExt = defaultExt.empty() ? nullptr : defaultExt.c_str();
  // A name that does not exist yet is the program's to handle, and so is an existing one.
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  const BOOL chosen =
      request.kind == FileDialogKind::Open ? GetOpenFileNameW(&dialog) : GetSaveFileNameW(&dialog);
  if (!chosen) return false;
  request.fileName = Narrow(file.data());
  request.filterIndex = static_cast<int>(dialog.nFilterIndex);
  return true;
}

}  // namespace platform::win32
