// The process's library search and the thread's COM apartment.

#include "platform/system/process_setup.h"

#include <windows.h>
// <windows.h> must come first.
#include <objbase.h>

#include "platform/win32/proc_address.h"

namespace platform::system {

namespace {

using SetDefaultDllDirectoriesEntry = BOOL(WINAPI*)(DWORD);
using SetDllDirectoryEntry = BOOL(WINAPI*)(LPCWSTR);

}  // namespace

bool RestrictLibrarySearchToSystemFolder() {
  // Looked up, not linked: systems before the 2012 update of Windows 7 lack the call, and the
  // program must still start there.
  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  if (kernel == nullptr) return false;
  // The current folder leaves the search in any case.
  if (const auto setDllDirectory =
          win32::ProcAddress<SetDllDirectoryEntry>(kernel, "SetDllDirectoryW")) {
    setDllDirectory(L"");
  }
  const auto setDefault =
      win32::ProcAddress<SetDefaultDllDirectoriesEntry>(kernel, "SetDefaultDllDirectories");
  return setDefault != nullptr && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32) != FALSE;
}

ComApartment::ComApartment()
    : initialized_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}

ComApartment::~ComApartment() {
  if (initialized_) CoUninitialize();
}

}  // namespace platform::system
