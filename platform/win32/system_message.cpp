// The system's message texts on Windows.

#include <windows.h>

#include "platform/files/file_system.h"
#include "platform/win32/wide_text.h"

namespace platform::fs {

std::string SystemMessage(Error code) {
  // Inserts are left as they stand: the system's texts for some codes hold "%1", and there are
  // no arguments to put there.
  wchar_t buffer[512] = {};
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                     code.Code(), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), buffer, 512, nullptr);
  return win32::Narrow(std::wstring_view(buffer, length < 512 ? length : 0));
}

}  // namespace platform::fs
