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

// The library opens files through a structure that holds the path as ANSI text of at most this
// many bytes; a longer path is refused before the library sees it. Japanese characters take two
// bytes each there, so the limit is counted in those bytes, not in characters.
constexpr int kLibraryPathLimit = OFS_MAXPATHNAME - 1;

Error LastError() { return Error(static_cast<std::uint32_t>(GetLastError())); }

// The library cannot take a path longer than its limit, nor one with a character that the
// system's ANSI code page cannot hold (it would open another file, or none).
Error CheckLibraryPath(const std::wstring& path) {
  BOOL lossy = FALSE;
  const int bytes = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.c_str(),
                                        static_cast<int>(path.size()), nullptr, 0, nullptr, &lossy);
  if (lossy) return error::kInvalidName;
  return bytes > kLibraryPathLimit ? error::kFilenameTooLong : error::kSuccess;
}

Error ReadDeclaredHeader(const std::wstring& path, SzddHeader& header, bool& compressed) {
  const UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return LastError();
  std::array<char, 14> head{};
  DWORD got = 0;
  const bool ok = ReadFile(file.Get(), head.data(), static_cast<DWORD>(head.size()), &got, nullptr);
  const Error result = ok ? error::kSuccess : LastError();
  compressed = ok && ReadHeader(std::string_view(head.data(), got), header);
  return result;
}

// Opens a file through the library; `failure` tells why it could not, as the library reports it
// (`otherwise` when it does not say).
UniqueLzFile OpenThroughLibrary(std::wstring path, WORD mode, Error otherwise, Error& failure) {
  OFSTRUCT info{};
  // The library takes the name in a writable buffer.
  UniqueLzFile file(LZOpenFileW(path.data(), &info, mode));
  if (!file) failure = info.nErrCode != 0 ? Error(info.nErrCode) : otherwise;
  return file;
}

struct LibraryCopy {
  Error failure;
  bool targetMade = false;
  LONG written = 0;  // bytes written, or a negative library error
};

LibraryCopy CopyThroughLibrary(const std::wstring& source, const std::wstring& target) {
  LibraryCopy copy;
  const UniqueLzFile in =
      OpenThroughLibrary(source, OF_READ | OF_SHARE_DENY_WRITE, error::kFileNotFound, copy.failure);
  if (!in) return copy;
  const UniqueLzFile out =
      OpenThroughLibrary(target, OF_CREATE, error::kAccessDenied, copy.failure);
  copy.targetMade = static_cast<bool>(out);
  if (!out) return copy;
  copy.written = LZCopy(in.Get(), out.Get());
  if (copy.written < 0) {
    copy.failure = copy.written == LZERROR_WRITE ? error::kDiskFull : error::kInvalidData;
  }
  return copy;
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
Error CheckDeclaredLength(const std::wstring& target, LONG written, const SzddHeader& header) {
  const auto got = static_cast<std::uint32_t>(written);
  if (got < header.length) return error::kInvalidData;
  if (got > header.length && !CutTo(target, header.length)) return LastError();
  return error::kSuccess;
}

}  // namespace

// The recorded name is read by our own rule rather than the library's: the library looks at the
// bytes of a Shift-JIS name, so the second byte of a character such as "表" counts as a backslash
// and others as ASCII letters.
std::string ExpandedPathOf(const std::string& path) {
  SzddHeader header;
  bool compressed = false;
  if (ReadDeclaredHeader(Wide(path), header, compressed).Failed()) return {};
  return compressed ? ExpandedName(path, header) : path;
}

std::optional<std::uint32_t> DeclaredLength(const std::string& path) {
  SzddHeader header;
  bool compressed = false;
  if (ReadDeclaredHeader(Wide(path), header, compressed).Failed() || !compressed) {
    return std::nullopt;
  }
  return header.length;
}

Error ExpandFile(const std::string& source, const std::string& target) {
  const std::wstring from = Wide(source);
  const std::wstring to = Wide(target);
  if (const Error path = CheckLibraryPath(from); path.Failed()) return path;
  if (const Error path = CheckLibraryPath(to); path.Failed()) return path;
  SzddHeader header;
  bool compressed = false;
  if (const Error read = ReadDeclaredHeader(from, header, compressed); read.Failed()) return read;
  LibraryCopy copy = CopyThroughLibrary(from, to);
  if (copy.failure.Ok() && compressed) copy.failure = CheckDeclaredLength(to, copy.written, header);
  if (copy.failure.Failed() && copy.targetMade) fs::DiscardFile(target);
  return copy.failure;
}

}  // namespace platform::lz
