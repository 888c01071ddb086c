/*
 * Reads, replaces or extends a whole file with a single read or write call and reports the outcome
 * as an Error. Each public function opens its own handle and shares no state with the others. A
 * transfer that moves fewer bytes than asked is a failure too.
 */
#include "platform/files/whole_file.h"

#include <windows.h>

#include "platform/files/file_system.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/wide_text.h"

namespace platform::fs {

using win32::UniqueFile;
using win32::Wide;

namespace {

// Must run right after the failing call, since a later system call may overwrite the code.
Error LastError() { return Error(static_cast<std::uint32_t>(GetLastError())); }

// The bytes of an open file; a file of 2 GiB or more, or above `largest`, is refused, not read in
// part.
Error ReadOpenFile(HANDLE file, std::string& bytes, std::uint64_t largest) {
  LARGE_INTEGER size{};
  if (GetFileSizeEx(file, &size) == FALSE) return LastError();
  const auto length = static_cast<std::uint64_t>(size.QuadPart);
  // Checked before the resize, so a refused file allocates nothing; a length equal to `largest`
  // passes.
  if (!IsCountableSize(length) || length > largest) return error::kFileTooLarge;
  bytes.resize(static_cast<std::size_t>(size.QuadPart));
  DWORD got = 0;
  if (bytes.empty()) return error::kSuccess;
  if (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr)) {
    return LastError();
  }
  // The file shrank while it was read: what was read is not the file.
  return got == bytes.size() ? error::kSuccess : error::kInvalidData;
}

}  // namespace

Error ReadAll(const std::string& path, std::string& bytes, std::uint64_t largest) {
  bytes.clear();
  const UniqueFile file(CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return LastError();
  const Error result = ReadOpenFile(file.Get(), bytes, largest);
  // The buffer was resized before the read, so a failure must empty it.
  if (result.Failed()) bytes.clear();
  return result;
}

Error WriteAll(const std::string& path, std::string_view bytes) {
  // CREATE_ALWAYS empties an existing file on opening, even if the write then fails.
  const UniqueFile file(CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return LastError();
  DWORD written = 0;
  Error result;
  if (!bytes.empty() &&
      !WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
    result = LastError();
  } else if (written != bytes.size()) {
    result = error::kDiskFull;
  }
  return result;
}

Error AppendAll(const std::string& path, std::string_view bytes) {
  // FILE_APPEND_DATA without FILE_WRITE_DATA writes at the file's end, so no seek is needed.
  const UniqueFile file(CreateFileW(Wide(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return LastError();
  DWORD written = 0;
  if (!bytes.empty() &&
      !WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
    return LastError();
  }
  // Empty input compares 0 with 0 and succeeds; 60 of 100 bytes gives kDiskFull.
  return written == bytes.size() ? error::kSuccess : error::kDiskFull;
}

}  // namespace platform::fs
