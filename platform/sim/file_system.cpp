// The file system of the simulated machine: real files below the drive root, with the
// platform's attributes, error codes and search order kept by us (see drives.h).

#include "platform/files/file_system.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/core/text_mapping.h"
#include "platform/sim/drives.h"
#include "platform/sim/file_faults.h"

namespace platform::fs {

namespace {

namespace stdfs = std::filesystem;
using sim::ResolvedPath;

// The only bits that are stored. The directory and normal bits are worked out by AttributesOf at
// each reading.
constexpr std::uint32_t kSettable =
    attr::kReadOnly | attr::kHidden | attr::kSystem | attr::kArchive;

// The error_code overload does not throw for a missing or unreadable path: such a path counts as
// no folder.
bool IsFolder(const std::string& host) {
  std::error_code ec;
  return stdfs::is_directory(host, ec);
}

bool Exists(const std::string& host) {
  std::error_code ec;
  return stdfs::exists(host, ec);
}

// A file whose attributes were never set reports archive, but one whose attributes were set to
// nothing reports normal. The `kept` flag tells these two apart, since both have no stored bits.
std::uint32_t AttributesOf(const std::string& host) {
  bool kept = false;
  const std::uint32_t attributes = sim::KeptAttributes(host, kept);
  if (IsFolder(host)) return attr::kDirectory | attributes;
  if (!kept) return attr::kArchive;
  return attributes == 0 ? attr::kNormal : attributes;
}

// The file must be present; it gives the platform's code for a missing one otherwise.
Error ResolveExisting(const std::string& path, ResolvedPath& resolved) {
  // Path errors come first, then the host is asked. Folders pass as well, so callers that want a
  // file must check IsFolder themselves.
  const Error error = sim::ResolvePath(path, resolved);
  if (error != error::kSuccess) return error;
  return Exists(resolved.host) ? error::kSuccess : sim::MissingPathError(resolved.host);
}

// The platform refuses to replace a read-only file, and a hidden or system one with a file that
// is not marked so itself.
bool RefusesReplacement(const std::string& target, std::uint32_t newAttributes) {
  const std::uint32_t old = AttributesOf(target);
  if ((old & attr::kReadOnly) != 0) return true;
  const std::uint32_t marks = attr::kHidden | attr::kSystem;
  // Leaves the marks the old file has and the new one lacks. Old hidden and system against new
  // hidden leaves system, so it is refused; old hidden against new hidden and archive leaves
  // nothing, so it is allowed.
  return (old & marks & ~newAttributes) != 0;
}

// The order of the checks decides which code the caller sees: a folder in the target's place gives
// access denied even with `failIfExists`, and copying a file onto itself gives "file exists" with
// that flag but a sharing violation without it.
Error CheckTarget(const ResolvedPath& source, const ResolvedPath& target, bool failIfExists) {
  if (!Exists(target.host)) {
    return IsFolder(stdfs::path(target.host).parent_path()) ? error::kSuccess
                                                            : error::kPathNotFound;
  }
  if (IsFolder(target.host)) return error::kAccessDenied;
  if (failIfExists) return error::kFileExists;
  if (target.host == source.host) return error::kSharingViolation;
  if (RefusesReplacement(target.host, AttributesOf(source.host))) return error::kAccessDenied;
  return error::kSuccess;
}

// Packs the date into the upper 16 bits and the time into the lower. 2024-03-15 10:30:20 gives the
// date 44*512 + 3*32 + 15 = 22639 and the time 10*2048 + 30*32 + 10 = 21450. From 2044 on the top
// bit is set and the result is negative, but it cannot be -1, as no month is 15.
std::int32_t PackDosDateTime(const std::tm& t) {
  // The year has seven bits counted from 1980, so years outside 1980 to 2107 are held at the
  // nearest end instead of spilling over.
  const int year = std::clamp(t.tm_year + 1900, 1980, 2107) - 1980;
  const std::uint32_t date = (year << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday;
  // Seconds have only five bits and are kept in steps of two: 59 is stored as 29 and reads back as
  // 58.
  const std::uint32_t time = (t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2);
  return static_cast<std::int32_t>((date << 16) | time);
}

// A copy onto a drive that fills up on the way: the part that fitted stays, as the platform
// leaves it.
Error CopyPart(const ResolvedPath& from, const ResolvedPath& to, std::uint64_t fits) {
  std::ifstream in(from.host, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(fits), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(fits));
  // Truncating drops the old contents of the target even when nothing fits.
  std::ofstream out(to.host, std::ios::binary | std::ios::trunc);
  // Writes the count really read, so a source that turned out shorter does not pad the target with
  // zero bytes.
  out.write(bytes.data(), in.gcount());
  return error::kDiskFull;
}

}  // namespace

Error ReadAttributes(const std::string& path, std::uint32_t& attributes) {
  ResolvedPath resolved;
  const Error error = ResolveExisting(path, resolved);
  if (error == error::kSuccess) attributes = AttributesOf(resolved.host);
  return error;
}

Error WriteAttributes(const std::string& path, std::uint32_t attributes) {
  ResolvedPath resolved;
  const Error error = ResolveExisting(path, resolved);
  // Asking for the normal attribute stores 0 here, which AttributesOf reports as normal again for
  // a file.
  if (error == error::kSuccess) sim::KeepAttributes(resolved.host, attributes & kSettable);
  return error;
}

Error CopyOneFile(const std::string& source, const std::string& target, bool failIfExists) {
  ResolvedPath from;
  Error error = ResolveExisting(source, from);
  if (error != error::kSuccess) return error;
  if (IsFolder(from.host)) return error::kAccessDenied;
  ResolvedPath to;
  error = sim::ResolvePath(target, to);
  if (error == error::kSuccess) error = CheckTarget(from, to, failIfExists);
  if (error != error::kSuccess) return error;
  if (sim::IsHeldOpen(from.windows) || sim::IsHeldOpen(to.windows)) {
    return error::kSharingViolation;
  }
  std::error_code ec;
  const std::uint64_t size = stdfs::file_size(from.host, ec);
  // Comes after every check that can refuse the copy, because taking bytes uses up the drive's
  // budget. Without a limit `fits` equals `size` and the whole file is copied.
  const std::uint64_t fits = sim::TakeWritableBytes(to.windows, size);
  if (fits < size) return CopyPart(from, to, fits);
  stdfs::copy_file(from.host, to.host, stdfs::copy_options::overwrite_existing, ec);
  if (ec) return error::kAccessDenied;
  // The copy carries the source's modification time, so FileAge gives the same for both. A failure
  // here does not fail the copy.
  stdfs::last_write_time(to.host, stdfs::last_write_time(from.host, ec), ec);
  // The target takes over the source's marks, read-only included, and gains archive: a hidden
  // source gives a hidden and archive copy.
  sim::KeepAttributes(to.host, (AttributesOf(from.host) & kSettable) | attr::kArchive);
  return error::kSuccess;
}

Error DeleteOneFile(const std::string& path) {
  ResolvedPath resolved;
  const Error error = ResolveExisting(path, resolved);
  if (error != error::kSuccess) return error;
  if (IsFolder(resolved.host)) return error::kAccessDenied;
  // Tested before the held-open check, so a file that is both read-only and held gives access
  // denied.
  if ((AttributesOf(resolved.host) & attr::kReadOnly) != 0) return error::kAccessDenied;
  if (sim::IsHeldOpen(resolved.windows)) return error::kSharingViolation;
  std::error_code ec;
  if (!stdfs::remove(resolved.host, ec)) return error::kAccessDenied;
  // Attributes are stored by host path. Left behind, they would pass to the next file created
  // under this name, which might then be read-only without cause.
  sim::ForgetAttributes(resolved.host);
  return error::kSuccess;
}

// Moves the source over the target. Unlike CopyOneFile it refuses only a folder or a read-only
// target; hidden and system marks do not protect the old file. It uses none of the drive's write
// budget.
Error ReplaceOneFile(const std::string& source, const std::string& target) {
  ResolvedPath from;
  Error error = ResolveExisting(source, from);
  if (error != error::kSuccess) return error;
  if (IsFolder(from.host)) return error::kAccessDenied;
  ResolvedPath to;
  error = sim::ResolvePath(target, to);
  if (error != error::kSuccess) return error;
  if (Exists(to.host) && (IsFolder(to.host) || (AttributesOf(to.host) & attr::kReadOnly) != 0)) {
    return error::kAccessDenied;
  }
  if (!Exists(to.host) && !IsFolder(stdfs::path(to.host).parent_path())) {
    return error::kPathNotFound;
  }
  if (sim::IsHeldOpen(from.windows) || sim::IsHeldOpen(to.windows)) {
    return error::kSharingViolation;
  }
  // Read before the source's entry is forgotten below.
  const std::uint32_t attributes = AttributesOf(from.host) & kSettable;
  std::error_code ec;
  stdfs::rename(from.host, to.host, ec);
  if (ec) return error::kAccessDenied;
  // Forgetting comes before keeping: when source and target are the same file, the other order
  // would erase the attributes just stored.
  sim::ForgetAttributes(from.host);
  sim::KeepAttributes(to.host, attributes);
  return error::kSuccess;
}

// False for a folder too; Restart relies on this to choose between deleting a file and removing a
// folder.
bool FileExists(const std::string& path) {
  ResolvedPath resolved;
  return ResolveExisting(path, resolved) == error::kSuccess && !IsFolder(resolved.host);
}

std::optional<std::uint64_t> FileSize(const std::string& path) {
  ResolvedPath resolved;
  if (ResolveExisting(path, resolved) != error::kSuccess || IsFolder(resolved.host)) return {};
  struct stat status {};
  if (stat(resolved.host.c_str(), &status) != 0) return {};
  return static_cast<std::uint64_t>(status.st_size);
}

// The modification time in local time, packed as PackDosDateTime does, or -1 for a folder, a
// missing file or a failed query.
std::int32_t FileAge(const std::string& path) {
  ResolvedPath resolved;
  if (ResolveExisting(path, resolved) != error::kSuccess || IsFolder(resolved.host)) return -1;
  struct stat status {};
  if (stat(resolved.host.c_str(), &status) != 0) return -1;
  std::tm local{};
  localtime_r(&status.st_mtime, &local);
  return PackDosDateTime(local);
}

// Creates one level only: for "C:\A\B" the folder "C:\A" must exist already, otherwise the path is
// reported as not found.
Error MakeFolder(const std::string& path) {
  ResolvedPath resolved;
  const Error error = sim::ResolvePath(path, resolved);
  if (error != error::kSuccess) return error;
  if (resolved.driveRoot) return error::kAccessDenied;
  if (Exists(resolved.host)) return error::kAlreadyExists;
  if (!IsFolder(stdfs::path(resolved.host).parent_path())) return error::kPathNotFound;
  std::error_code ec;
  return stdfs::create_directory(resolved.host, ec) ? error::kSuccess : error::kAccessDenied;
}

Error RemoveFolder(const std::string& path) {
  ResolvedPath resolved;
  const Error error = ResolveExisting(path, resolved);
  if (error != error::kSuccess) return error;
  if (!IsFolder(resolved.host)) return error::kDirectoryNameInvalid;
  if (resolved.driveRoot) return error::kAccessDenied;
  std::error_code ec;
  // An error while looking into the folder also counts as not empty, so nothing is removed in
  // doubt.
  if (!stdfs::is_empty(resolved.host, ec)) return error::kDirectoryNotEmpty;
  // The platform holds the process's current folder open.
  if (text::MapUpperCase(resolved.windows) == text::MapUpperCase(sim::CurrentWindowsFolder())) {
    return error::kSharingViolation;
  }
  if (!stdfs::remove(resolved.host, ec)) return error::kAccessDenied;
  sim::ForgetAttributes(resolved.host);
  return error::kSuccess;
}

Error RenameFolder(const std::string& from, const std::string& to) {
  ResolvedPath source;
  Error error = ResolveExisting(from, source);
  if (error != error::kSuccess) return error;
  if (!IsFolder(source.host)) return error::kDirectoryNameInvalid;
  if (source.driveRoot) return error::kAccessDenied;
  ResolvedPath target;
  error = sim::ResolvePath(to, target);
  if (error != error::kSuccess) return error;
  // The target must be new, so two folders are never merged and an existing empty one is not
  // replaced.
  if (Exists(target.host)) return error::kAlreadyExists;
  if (!IsFolder(stdfs::path(target.host).parent_path())) return error::kPathNotFound;
  std::error_code ec;
  stdfs::rename(source.host, target.host, ec);
  return ec ? error::kAccessDenied : error::kSuccess;
}

// Nothing on the disk changes yet. The source must exist now, while the target need only be a
// valid path. The resolved paths are full ones, so a later change of the current folder does not
// alter what Restart works on.
Error ReplaceAtRestart(const std::string& source, const std::string& target) {
  ResolvedPath from;
  Error error = ResolveExisting(source, from);
  if (error.Failed()) return error;
  ResolvedPath to;
  error = sim::ResolvePath(target, to);
  if (error.Failed()) return error;
  return sim::KeepRestartOperation({from.windows, to.windows});
}

Error DeleteAtRestart(const std::string& path) {
  ResolvedPath resolved;
  const Error error = ResolveExisting(path, resolved);
  if (error.Failed()) return error;
  // The empty target is what marks a deletion for Restart.
  return sim::KeepRestartOperation({resolved.windows, {}});
}

Error FreeBytes(const std::string& root, std::uint64_t& bytes) {
  // Only a drive's root can be asked; a network path has no drive on the simulated machine.
  if (root.size() < 2 || root[1] != ':') return error::kPathNotFound;
  ResolvedPath resolved;
  // Whatever follows the colon is ignored: "C:\A\B" is asked as "C:\". Resolving the root makes a
  // drive that does not exist fail instead of reporting space.
  const Error found = ResolveExisting(root.substr(0, 2) + "\\", resolved);
  if (found.Failed()) return found;
  bytes = sim::FreeBytesOf(root[0]);
  return error::kSuccess;
}

std::string CurrentFolder() { return sim::CurrentWindowsFolder(); }

Error SetCurrentFolder(const std::string& path) {
  ResolvedPath resolved;
  const Error error = ResolveExisting(path, resolved);
  if (error != error::kSuccess) return error;
  if (resolved.windows.empty()) return error::kPathNotFound;  // a host path is no drive's
  if (!IsFolder(resolved.host)) return error::kDirectoryNameInvalid;
  // The full path is stored, which RemoveFolder compares against to refuse removing the current
  // folder.
  sim::SetCurrentWindowsFolder(resolved.windows);
  return error::kSuccess;
}

}  // namespace platform::fs
