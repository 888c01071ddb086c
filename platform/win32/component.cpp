// Self-registration through the platform's loader.

#include "platform/system/component.h"

#include <windows.h>

#include "platform/win32/proc_address.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/wide_text.h"

namespace platform::component {

namespace {

using RegisterServerEntry = HRESULT(STDAPICALLTYPE*)();

}  // namespace

Registration RegisterServer(const std::string& path, std::int32_t& status) {
  status = 0;
  // The file itself, with the folder it lies in searched first for what it needs, and never a
  // library of the same name found elsewhere.
  const win32::UniqueModule library(
      LoadLibraryExW(win32::Wide(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
  if (!library) return Registration::kNotLoaded;
  const auto entry = win32::ProcAddress<RegisterServerEntry>(library.Get(), "DllRegisterServer");
  if (entry == nullptr) return Registration::kNoEntry;
  status = static_cast<std::int32_t>(entry());
  return status == 0 ? Registration::kRegistered : Registration::kEntryFailed;
}

}  // namespace platform::component
