#pragma once
// The platform's file system as the setup program sees it: attributes, copy, delete, folders,
// the file search, file ages, the current folder and the system's texts for error codes.
//
// Paths and texts are UTF-8. Windows paths ("C:\WINDOWS\", "D:\SETUP.INI", "\TEMP", relative
// names) mean the same on every back end; on the simulated one the drives are folders below a
// root that the tests choose (platform/sim/drives.h). Every operation that can fail returns
// the platform's error code (platform::Error) taken at once; nothing is thrown.
//
// The names avoid those of the platform's headers (CopyFile, DeleteFile, CreateDirectory ... are
// macros there).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/error.h"

namespace platform::fs {

// The platform's attribute bits.
namespace attr {
inline constexpr std::uint32_t kReadOnly = 0x01;
inline constexpr std::uint32_t kHidden = 0x02;
inline constexpr std::uint32_t kSystem = 0x04;
inline constexpr std::uint32_t kVolumeLabel = 0x08;
inline constexpr std::uint32_t kDirectory = 0x10;
inline constexpr std::uint32_t kArchive = 0x20;
inline constexpr std::uint32_t kNormal = 0x80;
}  // namespace attr

// Longest path the platform takes, in UTF-16 units, its terminating zero included: a path of
// this length or longer gives error::kFilenameTooLong.
inline constexpr std::size_t kMaxPath = 260;

Error ReadAttributes(const std::string& path, std::uint32_t& attributes);
Error WriteAttributes(const std::string& path, std::uint32_t attributes);

// Copies contents, attributes and last-write time. With failIfExists an existing target gives
// error::kFileExists; otherwise it is replaced (a read-only or hidden one refuses with
// error::kAccessDenied, as on the platform).
Error CopyOneFile(const std::string& source, const std::string& target, bool failIfExists);
Error DeleteOneFile(const std::string& path);
// Puts `source` in the place of `target` in one step, replacing a target that exists: a reader
// finds the old file or the new one, never a part. Both on the same drive.
Error ReplaceOneFile(const std::string& source, const std::string& target);

// What the system carries out at its next start, before any program can hold the files open: a
// file put in the place of another (replacing it), or a file or an empty folder deleted. The
// system keeps them in the order asked and needs the right to write the machine's settings for
// them; nothing happens before the restart.
Error ReplaceAtRestart(const std::string& source, const std::string& target);
Error DeleteAtRestart(const std::string& path);

// Deletes a file whatever its attributes; true also when there was none.
inline bool DiscardFile(const std::string& path) {
  (void)WriteAttributes(path, attr::kNormal);  // the delete tells whether it mattered
  const Error code = DeleteOneFile(path);
  return code == error::kSuccess || code == error::kFileNotFound || code == error::kPathNotFound;
}

// A file, not a folder, of that name exists.
bool FileExists(const std::string& path);
// The file's size in bytes, in one call to the platform; nothing when there is no such file (a
// folder is none).
std::optional<std::uint64_t> FileSize(const std::string& path);
// The file's last-write time in local time, packed as the platform's DOS date-time (date in the
// high 16 bits); -1 when there is no such file.
std::int32_t FileAge(const std::string& path);

// One level: the parent must exist.
Error MakeFolder(const std::string& path);
// Only an empty folder.
Error RemoveFolder(const std::string& path);
// Gives a folder, with all it holds, a new name on the same drive in one step;
// error::kAlreadyExists when something of the new name exists already (it is never replaced).
Error RenameFolder(const std::string& from, const std::string& to);

// The bytes free for this user on the drive whose root is `root` ("C:\\"; a trailing backslash
// is added when missing).
Error FreeBytes(const std::string& root, std::uint64_t& bytes);

std::string CurrentFolder();
Error SetCurrentFolder(const std::string& path);

// The system's message for the code in the user's default language (CR LF at its end as the
// system gives it); empty when the system has none.
std::string SystemMessage(Error code);

struct FoundFile {
  std::string name;
  std::uint32_t attributes = 0;
  std::uint64_t size = 0;
};

// The programs count sizes in 32-bit signed arithmetic, as the platform they were made for does:
// a file of 2 GiB or more has no size they can use.
inline constexpr std::uint64_t kLargestCountableSize = 0x7FFFFFFF;
constexpr bool IsCountableSize(std::uint64_t size) { return size <= kLargestCountableSize; }

// The platform's first/next search: "*" and "?" in the last level, "*.*" matching every name;
// a folder below a drive's root lists "." and ".." as well.
class FileSearch {
 public:
  explicit FileSearch(const std::string& pattern);
  ~FileSearch();
  FileSearch(const FileSearch&) = delete;
  FileSearch& operator=(const FileSearch&) = delete;

  // An entry is at hand (after the start or the last Next).
  bool Found() const { return result_.Ok(); }
  const FoundFile& Current() const { return current_; }
  // error::kFileNotFound / kPathNotFound when the start found nothing, kNoMoreFiles at the end.
  Error Result() const { return result_; }
  bool Next();

  struct State;

 private:
  std::unique_ptr<State> state_;
  FoundFile current_;
  Error result_;
};

}  // namespace platform::fs
