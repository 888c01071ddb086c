#pragma once
// What the command-line tools share: text for people (UTF-8 inside) on a console, and file
// names as UTF-8 text.

#include <cstdio>
#include <filesystem>
#include <string>

#ifdef _WIN32
#include <windows.h>
// <windows.h> must come first.
#endif

#include "platform/core/text.h"

namespace tools {

// A Windows console takes the text as UTF-16; a file, a pipe or another system gets the bytes.
inline void Say(std::FILE* stream, const std::string& text) {
#ifdef _WIN32
  HANDLE handle = GetStdHandle(stream == stdout ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
    const std::u16string wide = platform::text::Utf8ToUtf16(text);
    DWORD written = 0;
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
#endif
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

inline std::string PathText(const std::filesystem::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

// The other way: a path in UTF-8 as the host's file system takes it.
inline std::filesystem::path HostPath(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace tools
