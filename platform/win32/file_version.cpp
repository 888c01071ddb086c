// Version information through the platform's version library.

#include "platform/system/file_version.h"

#include <windows.h>

#include <vector>

#include "platform/win32/wide_text.h"

namespace platform::system {

std::optional<std::string> JapaneseFileVersion(const std::string& path) {
  const std::wstring wide = win32::Wide(path);
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(wide.c_str(), &ignored);
  if (size == 0) return std::nullopt;
  std::vector<unsigned char> block(size);
  if (!GetFileVersionInfoW(wide.c_str(), 0, size, block.data())) return std::string();
  // The block keeps its strings in UTF-16 whatever the table's code page says.
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), L"\\StringFileInfo\\041103a4\\FileVersion", &value, &length) ||
      value == nullptr || length == 0) {
    return std::string();
  }
  const auto* text = static_cast<const wchar_t*>(value);
  // The length counts the terminating NUL when there is one; never read past it or the value.
  std::size_t chars = 0;
  while (chars < length && text[chars] != L'\0') ++chars;
  return win32::Narrow(std::wstring(text, chars));
}

}  // namespace platform::system
