// The first/next file search of the simulated machine: the whole listing is taken at the start,
// "." and ".." first (below a drive's root), then the names in the order of their upper case.

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/core/text.h"
#include "platform/core/text_mapping.h"
#include "platform/files/file_system.h"
#include "platform/sim/drives.h"

namespace platform::fs {

struct FileSearch::State {
  std::vector<FoundFile> entries;
  std::size_t next = 0;
};

namespace {

namespace stdfs = std::filesystem;

std::u16string Folded(std::string_view name) { return text::Utf8ToUtf16(text::MapUpperCase(name)); }

bool Matches(std::u16string_view pattern, std::u16string_view name) {
  if (pattern.empty()) return name.empty();
  if (pattern.front() == u'*') {
    for (std::size_t skip = 0; skip <= name.size(); ++skip) {
      if (Matches(pattern.substr(1), name.substr(skip))) return true;
    }
    return false;
  }
  if (name.empty()) return false;
  return (pattern.front() == u'?' || pattern.front() == name.front()) &&
         Matches(pattern.substr(1), name.substr(1));
}

// As on the platform, "name.*" also takes a name without any extension ("*.*" takes all).
bool MatchesPattern(std::u16string_view pattern, const std::string& name) {
  const std::u16string folded = Folded(name);
  if (Matches(pattern, folded)) return true;
  return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == u".*" &&
         Matches(pattern.substr(0, pattern.size() - 2), folded);
}

std::uint32_t AttributesOrZero(const std::string& path) {
  std::uint32_t attributes = 0;
  return ReadAttributes(path, attributes) == error::kSuccess ? attributes : 0;
}

// The path of an entry of the folder, in the folder's own kind of path.
std::string Inside(const sim::ResolvedPath& folder, const std::string& name) {
  if (folder.windows.empty()) return folder.host + "/" + name;
  return folder.windows + (folder.driveRoot ? "" : "\\") + name;
}

FoundFile EntryOf(const std::string& path, const std::string& name, const std::string& host) {
  FoundFile entry;
  entry.name = name;
  entry.attributes = AttributesOrZero(path);
  std::error_code ec;
  if (stdfs::is_regular_file(host, ec)) {
    entry.size = stdfs::file_size(host, ec);
  }
  return entry;
}

std::vector<FoundFile> Listing(const sim::ResolvedPath& folder) {
  std::vector<FoundFile> entries;
  std::error_code ec;
  for (stdfs::directory_iterator it(folder.host, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    entries.push_back(EntryOf(Inside(folder, name), name, it->path().string()));
  }
  std::sort(entries.begin(), entries.end(),
            [](const FoundFile& a, const FoundFile& b) { return Folded(a.name) < Folded(b.name); });
  if (!folder.driveRoot && folder.host != "/") {
    FoundFile dot{".", AttributesOrZero(Inside(folder, ".")), 0};
    FoundFile dotDot{"..", AttributesOrZero(Inside(folder, "..")), 0};
    entries.insert(entries.begin(), {dot, dotDot});
  }
  return entries;
}

std::size_t LastSeparator(const std::string& pattern) {
  const std::size_t separator = pattern.find_last_of("\\/");
  if (separator != std::string::npos) return separator;
  return pattern.size() >= 2 && pattern[1] == ':' ? 1 : std::string::npos;
}

}  // namespace

FileSearch::FileSearch(const std::string& pattern) : state_(std::make_unique<State>()) {
  const std::size_t separator = LastSeparator(pattern);
  const std::string folder =
      separator == std::string::npos ? "." : pattern.substr(0, separator + 1);
  const std::string names =
      separator == std::string::npos ? pattern : pattern.substr(separator + 1);
  // The length limit counts the whole pattern.
  if (text::Utf8ToUtf16(pattern).size() >= kMaxPath) {
    result_ = error::kFilenameTooLong;
    return;
  }
  sim::ResolvedPath resolved;
  result_ = sim::ResolvePath(folder, resolved);
  if (result_ != error::kSuccess) return;
  std::error_code ec;
  if (!stdfs::is_directory(resolved.host, ec)) {
    // A file in the place of the folder makes the pattern an invalid name.
    result_ = stdfs::exists(resolved.host, ec) ? error::kInvalidName : error::kPathNotFound;
    return;
  }
  const std::u16string folded = Folded(names);
  for (FoundFile& entry : Listing(resolved)) {
    if (MatchesPattern(folded, entry.name)) state_->entries.push_back(std::move(entry));
  }
  result_ = error::kFileNotFound;
  Next();
}

FileSearch::~FileSearch() = default;

bool FileSearch::Next() {
  if (state_->next >= state_->entries.size()) {
    if (result_ == error::kSuccess) result_ = error::kNoMoreFiles;
    return false;
  }
  current_ = state_->entries[state_->next++];
  result_ = error::kSuccess;
  return true;
}

}  // namespace platform::fs
