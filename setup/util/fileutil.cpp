#include "setup/util/fileutil.h"

#include "platform/files/file_system.h"
#include "setup/util/strutil.h"

namespace setup {

namespace fs = platform::fs;

namespace {

void MakeArchiveOnlyIfPresent(const std::string& file) {
  if (fs::FileExists(file)) fs::WriteAttributes(file, fs::attr::kArchive);
}

bool CountsForFolder(const fs::FoundFile& entry) {
  const std::uint32_t hiddenOrLabel =
      fs::attr::kHidden | fs::attr::kSystem | fs::attr::kVolumeLabel;
  return (entry.attributes & hiddenOrLabel) == 0;
}

}  // namespace

std::uint32_t CopyFileForced(const std::string& source, const std::string& target) {
  MakeArchiveOnlyIfPresent(target);
  const fs::ErrorCode error = fs::CopyOneFile(source, target, false);
  MakeArchiveOnlyIfPresent(target);
  return error;
}

std::uint32_t DeleteFileForced(const std::string& file) {
  fs::WriteAttributes(file, fs::attr::kArchive);
  return fs::DeleteOneFile(file);
}

bool FolderExists(const std::string& path) {
  fs::FileSearch search(RemoveBackslash(path, "B") + "\\*.*");
  for (bool found = search.Found(); found; found = search.Next()) {
    if (CountsForFolder(search.Current())) return true;
  }
  return false;
}

bool ForceFolders(const std::string& path) {
  // In UTF-8 a backslash byte is always a backslash, never the tail of a double-byte character.
  bool result = true;
  for (std::size_t end = path.find('\\'); end != std::string::npos;
       end = path.find('\\', end + 1)) {
    const std::string level = path.substr(0, end + 1);
    if (!FolderExists(level)) result = fs::MakeFolder(level) == fs::error::kSuccess;
  }
  return result;
}

bool IsComponentFile(const std::string& name) {
  const std::string upper = MapString(name, kLcmapUppercase);
  return upper.find(".OCX") != std::string::npos || upper.find(".DLL") != std::string::npos;
}

std::string SystemErrorText(std::uint32_t code) {
  if (code == 0) return {};
  return MapString(fs::SystemMessage(code), kLcmapFullwidth);
}

}  // namespace setup
