// The platform's first/next file search, with UTF-16 names.

#include <windows.h>

#include "platform/files/file_system.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/wide_text.h"

namespace platform::fs {

struct FileSearch::State {
  win32::UniqueFind search;
};

namespace {

FoundFile EntryOf(const WIN32_FIND_DATAW& data) {
  FoundFile entry;
  entry.name = win32::Narrow(data.cFileName);
  entry.attributes = data.dwFileAttributes;
  // The size comes in two 32-bit halves; the cast comes before the shift so the high half is not
  // lost. High 1 and low 5 give 4294967301.
  entry.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  return entry;
}

}  // namespace

FileSearch::FileSearch(const std::string& pattern) : state_(std::make_unique<State>()) {
  const std::wstring wide = win32::Wide(pattern);
  if (wide.size() >= kMaxPath) {
    result_ = error::kFilenameTooLong;
    return;
  }
  WIN32_FIND_DATAW data{};
  state_->search.Reset(FindFirstFileW(wide.c_str(), &data));
  // Without a handle the object keeps the error in result_, and Next returns false at once.
  // Otherwise the first match is already current, and Next moves on to the second.
  if (!state_->search) {
    result_ = Error(static_cast<std::uint32_t>(GetLastError()));
    return;
  }
  current_ = EntryOf(data);
}

FileSearch::~FileSearch() = default;

bool FileSearch::Next() {
  if (!state_->search) return false;
  WIN32_FIND_DATAW data{};
  if (!FindNextFileW(state_->search.Get(), &data)) {
    // The normal end of the list also arrives here, as ERROR_NO_MORE_FILES; current_ keeps the
    // last entry.
    result_ = Error(static_cast<std::uint32_t>(GetLastError()));
    return false;
  }
  current_ = EntryOf(data);
  result_ = error::kSuccess;
  return true;
}

}  // namespace platform::fs
