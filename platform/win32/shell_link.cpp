// Links through the shell's link object and special folders as the shell names them. The
// calling thread has COM set up already (the program's ComApartment).

#include "platform/system/shell_link.h"

#include <windows.h>
// <windows.h> must come first.
#include <objbase.h>
#include <shlobj.h>

#include "platform/win32/com_ptr.h"
#include "platform/win32/wide_text.h"

namespace platform::shell {

namespace {

// The desktop as a folder of the file system (CSIDL_DESKTOP names the same folder here, but as
// the root of the shell's namespace it is no folder one can write a file into).
int FolderId(SpecialFolder folder) {
  switch (folder) {
    case SpecialFolder::kDesktop:
      return CSIDL_DESKTOPDIRECTORY;
    case SpecialFolder::kPrograms:
      return CSIDL_PROGRAMS;
    case SpecialFolder::kStartUp:
      return CSIDL_STARTUP;
    case SpecialFolder::kSendTo:
      return CSIDL_SENDTO;
  }
  return CSIDL_DESKTOPDIRECTORY;
}

// A failed call's code as the platform's error code where it wraps one (a missing folder is
// ERROR_PATH_NOT_FOUND, as a file written there directly would say), else the result itself.
Error FromResult(HRESULT result) {
  if (HRESULT_FACILITY(result) == FACILITY_WIN32) return Error(HRESULT_CODE(result));
  return Error(static_cast<std::uint32_t>(result));
}

}  // namespace

std::optional<std::string> SpecialFolderPath(SpecialFolder folder) {
  wchar_t path[MAX_PATH] = {};
  // The folder as it is now, not as it was first set up; S_FALSE (a folder that is named but not
  // there) counts as no answer.
  if (SHGetFolderPathW(nullptr, FolderId(folder), nullptr, SHGFP_TYPE_CURRENT, path) != S_OK) {
    return std::nullopt;
  }
  std::wstring text(path);
  while (!text.empty() && text.back() == L'\\') text.pop_back();
  if (text.empty()) return std::nullopt;
  return win32::Narrow(text);
}

Error SaveLink(const std::string& linkPath, const std::string& target,
               const std::string& workingFolder) {
  win32::ComPtr<IShellLinkW> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              link.PutVoid()))) {
    return error::kClassNotRegistered;
  }
  win32::ComPtr<IPersistFile> file;
  // A link object that cannot be saved is as good as none.
  if (FAILED(link.As(file))) return error::kClassNotRegistered;
  if (const HRESULT result = link->SetPath(win32::Wide(target).c_str()); FAILED(result)) {
    return FromResult(result);
  }
  if (const HRESULT result = link->SetWorkingDirectory(win32::Wide(workingFolder).c_str());
      FAILED(result)) {
    return FromResult(result);
  }
  if (const HRESULT result = file->Save(win32::Wide(linkPath).c_str(), FALSE); FAILED(result)) {
    return FromResult(result);
  }
  return error::kSuccess;
}

}  // namespace platform::shell
