// Whole files on Linux. Windows paths ("C:\...", "\...") lie on the simulated drives, with their
// attributes; other paths are the host's own. Errors come back as the platform's codes.

#include "platform/files/whole_file.h"

#include <cerrno>
#include <fstream>
#include <iterator>

#include "platform/files/file_system.h"
#include "platform/sim/drives.h"

namespace platform::files {

namespace {

namespace error = platform::fs::error;

int PlatformCode(int errnoValue, const std::string& host) {
  switch (errnoValue) {
    case ENOENT:
      return static_cast<int>(sim::MissingPathError(host));
    case ENOTDIR:
      return static_cast<int>(error::kPathNotFound);
    case ENAMETOOLONG:
      return static_cast<int>(error::kFilenameTooLong);
    default:
      return static_cast<int>(error::kAccessDenied);
  }
}

// The host path of `path`; false with the platform's code when it names no file.
bool HostPath(const std::string& path, std::string& host, int& code) {
  if (!sim::IsWindowsPath(path)) {
    host = path;
    return true;
  }
  sim::ResolvedPath resolved;
  const std::uint32_t error = sim::ResolvePath(path, resolved);
  if (error != error::kSuccess) {
    code = static_cast<int>(error);
    return false;
  }
  host = resolved.host;
  return true;
}

// Replacing a file needs the platform's consent: not read-only, hidden or system.
bool MayReplace(const std::string& path) {
  std::uint32_t attributes = 0;
  if (fs::ReadAttributes(path, attributes) != error::kSuccess) return true;
  const std::uint32_t refusing =
      fs::attr::kReadOnly | fs::attr::kHidden | fs::attr::kSystem | fs::attr::kDirectory;
  return (attributes & refusing) == 0;
}

}  // namespace

bool ReadAll(const std::string& path, std::string& bytes, int& error) {
  std::string host;
  if (!HostPath(path, host, error)) return false;
  errno = 0;
  std::ifstream in(host, std::ios::binary);
  if (!in) {
    error = PlatformCode(errno != 0 ? errno : ENOENT, host);
    return false;
  }
  // One read of the whole file: the size first, then the bytes.
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size < 0) {
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } else {
    bytes.resize(static_cast<std::size_t>(size));
    in.read(bytes.data(), size);
    bytes.resize(static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) {
    error = static_cast<int>(error::kAccessDenied);
    return false;
  }
  return true;
}

bool WriteAll(const std::string& path, const std::string& bytes, int& error) {
  std::string host;
  if (!HostPath(path, host, error)) return false;
  if (!MayReplace(path)) {
    error = static_cast<int>(error::kAccessDenied);
    return false;
  }
  errno = 0;
  std::ofstream out(host, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = PlatformCode(errno != 0 ? errno : EACCES, host);
    return false;
  }
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    error = static_cast<int>(error::kAccessDenied);
    return false;
  }
  return true;
}

}  // namespace platform::files
