// The LZ file service on the platform's LZ library. The library expands until its input ends,
// whatever the header declares, and reports no truncation; so what it wrote is held to the
// declared length: a shorter result is damaged and removed, a longer one is cut back (compress
// tools leave a padding byte or two behind the data, as our decoder also ignores).

#include <windows.h>
// windows.h first: the LZ header needs its types.
#include <lzexpand.h>

#include <array>
#include <cstdint>

#include "platform/files/file_system.h"
#include "platform/files/lz/lz_file.h"
#include "platform/files/lz/szdd.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/wide_text.h"

namespace platform::lz {

namespace {

using win32::UniqueFile;
using win32::UniqueLzFile;
using win32::Wide;

// The library opens files through a structure that holds at most this many characters of the
// path; a longer path is refused before the library sees it.
constexpr std::size_t kLibraryPathLimit = OFS_MAXPATHNAME - 1;

bool ReadDeclaredHeader(const std::wstring& path, SzddHeader& header, bool& compressed) {
  const UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  std::array<char, 14> head{};
  DWORD got = 0;
  const bool ok = ReadFile(file.Get(), head.data(), static_cast<DWORD>(head.size()), &got, nullptr);
  compressed = ok && ReadHeader(std::string_view(head.data(), got), header);
  return ok;
}

UniqueLzFile OpenThroughLibrary(std::wstring path, WORD mode) {
  OFSTRUCT info{};
  // The library takes the name in a writable buffer.
  return UniqueLzFile(LZOpenFileW(path.data(), &info, mode));
}

// Copies through the library; the number of bytes written, or a negative library error.
LONG CopyThroughLibrary(const std::wstring& source, const std::wstring& target,
                        FileExpansion& failure) {
  const UniqueLzFile in = OpenThroughLibrary(source, OF_READ | OF_SHARE_DENY_WRITE);
  if (!in) {
    failure = FileExpansion::kSourceUnreadable;
    return -1;
  }
  const UniqueLzFile out = OpenThroughLibrary(target, OF_CREATE);
  if (!out) {
    failure = FileExpansion::kTargetUnwritable;
    return -1;
  }
  const LONG written = LZCopy(in.Get(), out.Get());
  if (written < 0) {
    failure = written == LZERROR_WRITE ? FileExpansion::kTargetUnwritable : FileExpansion::kDamaged;
  }
  return written;
}

bool CutTo(const std::wstring& path, std::uint32_t length) {
  const UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  LARGE_INTEGER end{};
  end.QuadPart = length;
  return SetFilePointerEx(file.Get(), end, nullptr, FILE_BEGIN) && SetEndOfFile(file.Get());
}

// Holds a compressed file's expansion to the length its header declares.
FileExpansion CheckDeclaredLength(const std::wstring& target, LONG written,
                                  const SzddHeader& header) {
  const auto got = static_cast<std::uint32_t>(written);
  if (got < header.length) return FileExpansion::kDamaged;
  if (got > header.length && !CutTo(target, header.length)) return FileExpansion::kTargetUnwritable;
  return FileExpansion::kOk;
}

}  // namespace

// The recorded name is read by our own rule rather than the library's: the library looks at the
// bytes of a Shift-JIS name, so the second byte of a character such as "表" counts as a backslash
// and others as ASCII letters.
std::string ExpandedPathOf(const std::string& path) {
  SzddHeader header;
  bool compressed = false;
  if (!ReadDeclaredHeader(Wide(path), header, compressed)) return {};
  return compressed ? ExpandedName(path, header) : path;
}

FileExpansion ExpandFile(const std::string& source, const std::string& target) {
  const std::wstring from = Wide(source);
  const std::wstring to = Wide(target);
  if (from.size() > kLibraryPathLimit) return FileExpansion::kSourceUnreadable;
  if (to.size() > kLibraryPathLimit) return FileExpansion::kTargetUnwritable;
  SzddHeader header;
  bool compressed = false;
  if (!ReadDeclaredHeader(from, header, compressed)) return FileExpansion::kSourceUnreadable;
  FileExpansion failure = FileExpansion::kOk;
  const LONG written = CopyThroughLibrary(from, to, failure);
  if (failure == FileExpansion::kOk && compressed) {
    failure = CheckDeclaredLength(to, written, header);
  }
  if (failure != FileExpansion::kOk && failure != FileExpansion::kSourceUnreadable) {
    fs::DiscardFile(target);
  }
  return failure;
}

}  // namespace platform::lz
