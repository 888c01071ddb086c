#pragma once
// The simulated machine's drives: real files below one host folder (the drive root), drive X
// being its subfolder "x". Windows paths map into it with the platform's rules: drive letters
// and names are found regardless of case, backslashes or slashes separate levels, "." and ".."
// are resolved, trailing dots and blanks of a name are dropped. A path that starts with "/" is
// the host's own and is used as it is.
//
// The platform's attributes (read-only, hidden, system, archive) are kept here, beside the
// files, because the host's permission bits do not stop a process that runs as root.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/error.h"

namespace platform::sim {

// Makes `hostFolder` the drive root, creates drive C: in it and makes "C:\" the current folder;
// the attributes kept so far are forgotten. An empty text removes every drive.
void SetDriveRoot(const std::string& hostFolder);
const std::string& DriveRoot();

// The free space a drive reports; a drive not set has plenty.
inline constexpr std::uint64_t kDefaultFreeBytes = std::uint64_t{64} << 30;
void SetFreeBytes(char drive, std::uint64_t bytes);
std::uint64_t FreeBytesOf(char drive);

// A path as the simulated platform understands it.
struct ResolvedPath {
  std::string host;     // where it lies on the host
  std::string windows;  // full Windows path ("C:\A\B"); empty for a host path
  bool driveRoot = false;
};

// Success, or the platform's error code for a path that cannot name a file: too long (206), bad
// characters (123), a drive that does not exist (3).
Error ResolvePath(std::string_view path, ResolvedPath& resolved);
// The path starts with a drive letter or a backslash (a plain relative host name does not).
bool IsWindowsPath(std::string_view path);

// The current folder as a full Windows path.
const std::string& CurrentWindowsFolder();
void SetCurrentWindowsFolder(const std::string& windowsPath);

// Attributes kept for host files and folders; `found` false when none were ever set.
std::uint32_t KeptAttributes(const std::string& host, bool& found);
void KeepAttributes(const std::string& host, std::uint32_t attributes);
void ForgetAttributes(const std::string& host);

// The platform's code for a missing path: 2 when its folder exists, otherwise 3.
Error MissingPathError(const std::string& host);
// The platform's code for a host file that could not be opened with `errnoValue`.
Error OpenFailure(int errnoValue, const std::string& host);

}  // namespace platform::sim
