// The file system on Windows: the platform's own calls, with UTF-16 paths.

#include "platform/files/file_system.h"

#include <windows.h>

#include "platform/win32/unique_handle.h"
#include "platform/win32/wide_text.h"

namespace platform::fs {

namespace {

using win32::Wide;

// The platform's limit as its ANSI calls apply it; its wide calls may go further on some
// systems, and the program must behave the same on all of them.
bool TooLong(const std::wstring& path) { return path.size() >= kMaxPath; }

// Must run directly after the failed call, since a later system call on this thread may overwrite
// the code.
Error LastError() { return Error(static_cast<std::uint32_t>(GetLastError())); }

// The platform call has finished by the time its BOOL arrives here. The error code is read only on
// failure, because a successful call may leave an older one standing.
Error Result(BOOL ok) { return ok ? error::kSuccess : LastError(); }

// FILETIME of the last write, found through the file search as the platform's file layer does.
bool LastWrite(const std::wstring& path, FILETIME& written) {
  WIN32_FIND_DATAW data{};
  // The temporary closes the search handle at the end of this condition; data was filled by the
  // call and stays usable. On a false return, written is left untouched.
  if (!win32::UniqueFind(FindFirstFileW(path.c_str(), &data))) return false;
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;
  written = data.ftLastWriteTime;
  return true;
}

}  // namespace

Error ReadAttributes(const std::string& path, std::uint32_t& attributes) {
  const std::wstring wide = Wide(path);
  if (TooLong(wide)) return error::kFilenameTooLong;
  const DWORD found = GetFileAttributesW(wide.c_str());
  // The failure value has all bits set, so it must be caught before anyone tests single flags in
  // it. The caller's attributes change only on success.
  if (found == INVALID_FILE_ATTRIBUTES) return LastError();
  attributes = found;
  return error::kSuccess;
}

Error WriteAttributes(const std::string& path, std::uint32_t attributes) {
  const std::wstring wide = Wide(path);
  if (TooLong(wide)) return error::kFilenameTooLong;
  return Result(SetFileAttributesW(wide.c_str(), attributes));
}

Error CopyOneFile(const std::string& source, const std::string& target, bool failIfExists) {
  const std::wstring from = Wide(source);
  const std::wstring to = Wide(target);
  if (TooLong(from) || TooLong(to)) return error::kFilenameTooLong;
  // With failIfExists an existing target makes the call fail; without it the target is
  // overwritten.
  return Result(CopyFileW(from.c_str(), to.c_str(), failIfExists ? TRUE : FALSE));
}

Error DeleteOneFile(const std::string& path) {
  const std::wstring wide = Wide(path);
  if (TooLong(wide)) return error::kFilenameTooLong;
  return Result(DeleteFileW(wide.c_str()));
}

Error ReplaceOneFile(const std::string& source, const std::string& target) {
  const std::wstring from = Wide(source);
  const std::wstring to = Wide(target);
  if (TooLong(from) || TooLong(to)) return error::kFilenameTooLong;
  // Write-through makes the call return only once the move has reached the disk. Copying is not
  // allowed as a fallback, so a target on another volume fails.
  return Result(
      MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
}

Error ReplaceAtRestart(const std::string& source, const std::string& target) {
  const std::wstring from = Wide(source);
  const std::wstring to = Wide(target);
  if (TooLong(from) || TooLong(to)) return error::kFilenameTooLong;
  // The system only records the move here and carries it out at the next start, so success means
  // that the request was accepted, not that the target has been replaced.
  return Result(MoveFileExW(from.c_str(), to.c_str(),
                            MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING));
}

Error DeleteAtRestart(const std::string& path) {
  const std::wstring wide = Wide(path);
  if (TooLong(wide)) return error::kFilenameTooLong;
  // A null target together with the delay flag asks for deletion at the next start.
  return Result(MoveFileExW(wide.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
}

std::optional<std::uint64_t> FileSize(const std::string& path) {
  const std::wstring wide = Wide(path);
  if (TooLong(wide)) return std::nullopt;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  // Reads the size from the directory data without opening the file, so a file that another
  // program holds open can still be measured.
  if (!GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return std::nullopt;
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool FileExists(const std::string& path) {
  const std::wstring wide = Wide(path);
  if (TooLong(wide)) return false;
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::int32_t FileAge(const std::string& path) {
  const std::wstring wide = Wide(path);
  FILETIME written{};
  FILETIME local{};
  WORD date = 0;
  WORD time = 0;
  // The order matters: each step feeds the next, and the first failure skips the rest. A folder
  // also ends here, because LastWrite refuses it.
  if (TooLong(wide) || !LastWrite(wide, written) || !FileTimeToLocalFileTime(&written, &local) ||
      !FileTimeToDosDateTime(&local, &date, &time)) {
    return -1;
  }
  // The date goes in the upper half so that a later day outweighs any time of day: date 0x586F and
  // time 0x63C5 give 0x586F63C5. DOS times count in steps of two seconds.
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(date) << 16) | time);
}

Error MakeFolder(const std::string& path) {
  const std::wstring wide = Wide(path);
  if (TooLong(wide)) return error::kFilenameTooLong;
  // Makes only the last folder of the path; its parent must exist, and a folder that is already
  // there is reported as an error.
  return Result(CreateDirectoryW(wide.c_str(), nullptr));
}

Error RemoveFolder(const std::string& path) {
  const std::wstring wide = Wide(path);
  if (TooLong(wide)) return error::kFilenameTooLong;
  // The system removes only an empty folder.
  return Result(RemoveDirectoryW(wide.c_str()));
}

Error RenameFolder(const std::string& from, const std::string& to) {
  const std::wstring source = Wide(from);
  const std::wstring target = Wide(to);
  if (TooLong(source) || TooLong(target)) return error::kFilenameTooLong;
  // The move below would rename a plain file just as well, so the source must first prove to be a
  // folder.
  const DWORD attributes = GetFileAttributesW(source.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return LastError();
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return error::kDirectoryNameInvalid;
  // Without MOVEFILE_REPLACE_EXISTING the call refuses an existing target.
  return Result(MoveFileExW(source.c_str(), target.c_str(), 0));
}

Error FreeBytes(const std::string& root, std::uint64_t& bytes) {
  std::wstring wide = Wide(root);
  // The system wants a closing backslash on a network share's name. It is added before the length
  // check so that it counts too; an empty root becomes the root of the current drive.
  if (wide.empty() || wide.back() != L'\\') wide.push_back(L'\\');
  if (TooLong(wide)) return error::kFilenameTooLong;
  ULARGE_INTEGER available{};
  // This is the space open to the calling user, which a disk quota can make smaller than the
  // volume's free space.
  if (!GetDiskFreeSpaceExW(wide.c_str(), &available, nullptr, nullptr)) return LastError();
  bytes = available.QuadPart;
  return error::kSuccess;
}

std::string CurrentFolder() {
  // The size asked for here counts the closing NUL, while the second call's length does not:
  // C:\Temp gives 8, then 7. A length that is not below the size means failure or a folder that
  // changed to a longer one in between, and the result is empty.
  const DWORD size = GetCurrentDirectoryW(0, nullptr);
  std::wstring folder(size, L'\0');
  const DWORD length = GetCurrentDirectoryW(size, folder.data());
  folder.resize(length < size ? length : 0);
  return win32::Narrow(folder);
}

Error SetCurrentFolder(const std::string& path) {
  const std::wstring wide = Wide(path);
  if (TooLong(wide)) return error::kFilenameTooLong;
  // The current folder belongs to the whole process, so relative paths in other threads change
  // with it.
  return Result(SetCurrentDirectoryW(wide.c_str()));
}

}  // namespace platform::fs
