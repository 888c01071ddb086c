#include "platform/files/whole_file.h"

#include <windows.h>

#include "platform/win32/unique_handle.h"
#include "platform/win32/wide_text.h"

namespace platform::files {

using win32::UniqueFile;
using win32::Wide;

bool ReadAll(const std::string& path, std::string& bytes, int& error) {
  const UniqueFile file(CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    error = static_cast<int>(GetLastError());
    return false;
  }
  LARGE_INTEGER size{};
  bool ok = GetFileSizeEx(file.Get(), &size) != FALSE && size.QuadPart < 0x7FFFFFFF;
  if (ok) {
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD got = 0;
    ok = bytes.empty() ||
         (ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) &&
          got == bytes.size());
  }
  if (!ok) error = static_cast<int>(GetLastError());
  return ok;
}

bool WriteAll(const std::string& path, const std::string& bytes, int& error) {
  const UniqueFile file(CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    error = static_cast<int>(GetLastError());
    return false;
  }
  DWORD written = 0;
  const bool ok =
      bytes.empty() ||
      (WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
       written == bytes.size());
  if (!ok) error = static_cast<int>(GetLastError());
  return ok;
}

}  // namespace platform::files
