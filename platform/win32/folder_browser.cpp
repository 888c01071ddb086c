// The shell's folder browser.

#include <windows.h>
// <windows.h> must come first.
#include <objbase.h>
#include <shlobj.h>

#include <memory>

#include "platform/ui/controls.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/window_system.h"

namespace platform::win32 {

namespace {

struct ItemListFree {
  void operator()(ITEMIDLIST* list) const { CoTaskMemFree(list); }
};
using UniqueItemList = std::unique_ptr<ITEMIDLIST, ItemListFree>;

}  // namespace

std::optional<FolderBrowseResult> Win32WindowSystem::BrowseForFolder(
    const FolderBrowseRequest& request) {
  wchar_t displayName[MAX_PATH] = {};
  const std::wstring title = Wide(request.title);
  BROWSEINFOW info{};
  info.hwndOwner = request.owner != nullptr && request.owner->Peer() != nullptr
                       ? reinterpret_cast<HWND>(request.owner->Peer()->Handle())
                       : GetActiveWindow();
  info.pszDisplayName = displayName;
  info.lpszTitle = title.c_str();
  info.ulFlags = request.flags;
  UniqueItemList chosen(SHBrowseForFolderW(&info));
  if (!chosen) return std::nullopt;
  wchar_t path[MAX_PATH] = {};
  // An item that is no folder of the file system (a printer, a computer) has no path.
  if (!SHGetPathFromIDListW(chosen.get(), path)) return std::nullopt;
  return FolderBrowseResult{Narrow(path), info.iImage};
}

}  // namespace platform::win32
