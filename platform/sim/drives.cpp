/*
 * Maps Windows paths onto folders of the host, a drive such as C: being the folder "c" below a
 * chosen root. ResolvePath makes a path absolute against the current folder, splits it into
 * levels, then walks down the host tree matching each name without regard to case. One shared
 * state holds the root, the current folder, kept attributes and free space; SetDriveRoot resets it
 * and has to name a root before drive paths resolve. Host failures are turned into the platform's
 * error codes at the end.
 */
#include "platform/sim/drives.h"

#include <cerrno>
#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

#include "platform/core/text.h"
#include "platform/core/text_mapping.h"
#include "platform/files/file_system.h"
#include "platform/sim/file_faults.h"

namespace platform::sim {

namespace {

namespace stdfs = std::filesystem;

struct Drives {
  std::string root;
  std::string current = "C:\\";
  // Keyed by host path, as ResolvePath gives it.
  std::map<std::string, std::uint32_t> attributes;
  std::map<char, std::uint64_t> freeBytes;  // by upper-case drive letter
};

Drives& State() {
  static Drives drives;
  return drives;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char UpperLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c; }
char LowerLetter(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c; }
bool IsSeparator(char c) { return c == '\\' || c == '/'; }
bool HasDrive(std::string_view path) {
  return path.size() >= 2 && IsLetter(path[0]) && path[1] == ':';
}

bool HasBadCharacter(std::string_view name) {
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20) return true;
    switch (c) {
      case '<':
      case '>':
      case ':':
      case '"':
      case '|':
      case '?':
      case '*':
        return true;
      default:
        break;
    }
  }
  return false;
}

// The levels of a Windows path below its drive, with "." and ".." resolved as the platform does
// (".." never climbs above the drive) and trailing dots and blanks dropped from each name.
std::vector<std::string> Levels(std::string_view path) {
  std::vector<std::string> levels;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    std::string name(path.substr(start, end - start));
    // Tested before trailing dots are dropped, which would empty ".." as well. A "." does become
    // empty and vanishes, like the empty names between doubled separators: "\a\.\b.\..\c" gives
    // "a" and "c".
    if (name == "..") {
      if (!levels.empty()) levels.pop_back();
    } else {
      while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
      if (!name.empty()) levels.push_back(std::move(name));
    }
    start = end + 1;
  }
  return levels;
}

// The full Windows path of `path` against the current folder: drive letter, then its levels.
std::string FullWindowsPath(std::string_view path) {
  const std::string& current = State().current;
  std::string full;
  if (HasDrive(path)) {
    const char drive = UpperLetter(path[0]);
    std::string_view rest = path.substr(2);
    if (!rest.empty() && IsSeparator(rest.front())) {
      full = std::string(1, drive) + ":";
    } else {
      // Without a separator after the colon the path is relative: with "C:\GAMES" current,
      // "c:a.txt" becomes "C:\GAMES\a.txt". On another drive it starts at the top, since only one
      // current folder is kept.
      full = drive == current[0] ? current : std::string(1, drive) + ":\\";
    }
    // This may double a separator, which does no harm because Levels skips empty names.
    full += '\\';
    full += rest;
  } else if (!path.empty() && IsSeparator(path.front())) {
    full = current.substr(0, 2);
    full += path;
  } else {
    full = current;
    full += '\\';
    full += path;
  }
  return full;
}

// The entry of `folder` whose name equals `name` regardless of case; `name` itself when none
// does (a name about to be made).
std::string HostName(const std::string& folder, const std::string& name) {
  std::error_code ec;
  // An exact match wins, since a case-sensitive host can hold two names that differ only in case.
  if (stdfs::exists(stdfs::path(folder) / name, ec)) return name;
  const std::string upper = text::MapUpperCase(name);
  // A folder that cannot be listed sets ec and skips the loop, so names below a missing folder
  // keep the caller's spelling.
  for (stdfs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (text::MapUpperCase(entry) == upper) return entry;
  }
  return name;
}

// Length is counted in UTF-16 units, not UTF-8 bytes; a path of exactly kMaxPath units is already
// too long.
bool TooLong(std::string_view path) { return text::Utf8ToUtf16(path).size() >= fs::kMaxPath; }

}  // namespace

void SetDriveRoot(const std::string& hostFolder) {
  Drives& drives = State();
  drives.root = hostFolder;
  drives.current = "C:\\";
  drives.attributes.clear();
  drives.freeBytes.clear();
  ClearFileFaults();
  // With an empty root no drive exists, and ResolvePath refuses drive paths.
  if (hostFolder.empty()) return;
  std::error_code ec;
  // Only C: is made here; another drive exists when its lower-case folder, such as "d", lies below
  // the root.
  stdfs::create_directories(stdfs::path(hostFolder) / "c", ec);
}

const std::string& DriveRoot() { return State().root; }

void SetFreeBytes(char drive, std::uint64_t bytes) {
  State().freeBytes[UpperLetter(drive)] = bytes;
}

std::uint64_t FreeBytesOf(char drive) {
  const auto& free = State().freeBytes;
  const auto found = free.find(UpperLetter(drive));
  return found != free.end() ? found->second : kDefaultFreeBytes;
}

bool IsWindowsPath(std::string_view path) {
  return HasDrive(path) || (!path.empty() && path.front() == '\\');
}

Error ResolvePath(std::string_view path, ResolvedPath& resolved) {
  resolved = ResolvedPath{};
  if (TooLong(path)) return error::kFilenameTooLong;
  // A leading "/" marks a host path, which passes through unchanged and gets no Windows form.
  if (!path.empty() && path.front() == '/') {
    resolved.host = std::string(path);
    return error::kSuccess;
  }
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    return error::kPathNotFound;  // no network on the simulated machine
  }
  const std::string full = FullWindowsPath(path);
  const std::vector<std::string> levels = Levels(std::string_view(full).substr(2));
  std::error_code ec;
  std::string host = State().root + "/" + LowerLetter(full[0]);
  if (State().root.empty() || !stdfs::is_directory(host, ec)) return error::kPathNotFound;
  resolved.windows = full.substr(0, 2);
  for (const std::string& level : levels) {
    if (HasBadCharacter(level)) return error::kInvalidName;
    // The spelling found on disk goes into both results, so differently cased requests for one
    // file yield the same host path, the key of the kept attributes.
    const std::string name = HostName(host, level);
    host += '/';
    host += name;
    resolved.windows += '\\';
    resolved.windows += name;
  }
  if (levels.empty()) resolved.windows += '\\';
  // Checked again because a short relative path can pass the limit once the current folder stands
  // in front of it.
  if (TooLong(resolved.windows)) return error::kFilenameTooLong;
  resolved.driveRoot = levels.empty();
  resolved.host = std::move(host);
  return error::kSuccess;
}

const std::string& CurrentWindowsFolder() { return State().current; }

// Stored as given: FullWindowsPath relies on it starting with an upper-case drive letter and a
// colon.
void SetCurrentWindowsFolder(const std::string& windowsPath) { State().current = windowsPath; }

std::uint32_t KeptAttributes(const std::string& host, bool& found) {
  const auto& kept = State().attributes;
  const auto it = kept.find(host);
  // Tells attributes kept as 0 from none kept, as both return 0.
  found = it != kept.end();
  return found ? it->second : 0;
}

void KeepAttributes(const std::string& host, std::uint32_t attributes) {
  State().attributes[host] = attributes;
}

void ForgetAttributes(const std::string& host) { State().attributes.erase(host); }

Error MissingPathError(const std::string& host) {
  std::error_code ec;
  // Only the direct parent is examined: if it is a folder, just the last name is missing;
  // otherwise the path itself is.
  return stdfs::is_directory(stdfs::path(host).parent_path(), ec) ? error::kFileNotFound
                                                                  : error::kPathNotFound;
}

Error OpenFailure(int errnoValue, const std::string& host) {
  switch (errnoValue) {
    case ENOENT:
      return MissingPathError(host);
    case ENOTDIR:
      return error::kPathNotFound;
    case ENAMETOOLONG:
      return error::kFilenameTooLong;
    case ENOMEM:
      return error::kNotEnoughMemory;
    default:
      return error::kAccessDenied;
  }
}

}  // namespace platform::sim
