// Whole files on Linux. Windows paths ("C:\...", "\...") lie on the simulated drives, with their
// attributes; other paths are the host's own. Errors come back as the platform's codes.

#include "platform/files/whole_file.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>

#include "platform/files/file_system.h"
#include "platform/sim/drives.h"
#include "platform/sim/file_faults.h"

namespace platform::fs {

namespace {

// The host path of `path`, or the platform's code when it names no file.
Error HostPath(const std::string& path, std::string& host, std::string* windows = nullptr) {
  if (!sim::IsWindowsPath(path)) {
    host = path;
    return error::kSuccess;
  }
  sim::ResolvedPath resolved;
  const Error result = sim::ResolvePath(path, resolved);
  if (result.Ok()) host = resolved.host;
  if (result.Ok() && windows != nullptr) *windows = resolved.windows;
  if (result.Ok() && sim::IsHeldOpen(resolved.windows)) return error::kSharingViolation;
  return result;
}

// Replacing a file needs the platform's consent: not read-only, hidden or system.
bool MayReplace(const std::string& path) {
  std::uint32_t attributes = 0;
  if (ReadAttributes(path, attributes).Failed()) return true;
  const std::uint32_t refusing = attr::kReadOnly | attr::kHidden | attr::kSystem | attr::kDirectory;
  return (attributes & refusing) == 0;
}

}  // namespace

Error ReadAll(const std::string& path, std::string& bytes, std::uint64_t largest) {
  bytes.clear();
  std::string host;
  if (const Error result = HostPath(path, host); result.Failed()) return result;
  errno = 0;
  std::ifstream in(host, std::ios::binary);
  if (!in) return sim::OpenFailure(errno != 0 ? errno : ENOENT, host);
  // One read of the whole file: the size first, then the bytes.
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  const std::uint64_t limit = std::min<std::uint64_t>(largest, kLargestCountableSize);
  if (size > 0 && static_cast<std::uint64_t>(size) > limit) return error::kFileTooLarge;
  if (size < 0) {
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (bytes.size() > limit) {
      bytes.clear();
      return error::kFileTooLarge;
    }
  } else {
    bytes.resize(static_cast<std::size_t>(size));
    in.read(bytes.data(), size);
    bytes.resize(static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) {
    bytes.clear();
    return error::kAccessDenied;
  }
  return error::kSuccess;
}

namespace {

// Writes the bytes into the file opened in `mode` (made when it is not there).
Error WriteInMode(const std::string& path, std::string_view bytes, std::ios::openmode mode) {
  std::string host;
  std::string windows;
  if (const Error result = HostPath(path, host, &windows); result.Failed()) return result;
  if (!MayReplace(path)) return error::kAccessDenied;
  errno = 0;
  std::ofstream out(host, std::ios::binary | mode);
  if (!out) return sim::OpenFailure(errno != 0 ? errno : EACCES, host);
  const std::uint64_t fits =
      windows.empty() ? bytes.size() : sim::TakeWritableBytes(windows, bytes.size());
  out.write(bytes.data(), static_cast<std::streamsize>(fits));
  out.close();
  if (fits < bytes.size()) return error::kDiskFull;
  return out ? error::kSuccess : error::kAccessDenied;
}

}  // namespace

Error WriteAll(const std::string& path, std::string_view bytes) {
  return WriteInMode(path, bytes, std::ios::trunc);
}

Error AppendAll(const std::string& path, std::string_view bytes) {
  return WriteInMode(path, bytes, std::ios::app);
}

}  // namespace platform::fs
