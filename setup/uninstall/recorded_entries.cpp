#include "setup/uninstall/recorded_entries.h"

#include "setup/install/script/file_entry.h"
#include "setup/util/fileutil.h"
#include "setup/util/strutil.h"

namespace setup {

namespace {

std::string_view TrimBackslashes(std::string_view path) {
  const std::size_t first = path.find_first_not_of('\\');
  if (first == std::string_view::npos) return {};
  return path.substr(first, path.find_last_not_of('\\') - first + 1);
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace

RecordedFile SplitRecordedFile(std::string_view entry) {
  const std::size_t lastBackslash = entry.rfind('\\');
  const std::size_t comma =
      entry.find(',', lastBackslash == std::string_view::npos ? 0 : lastBackslash);
  if (comma == std::string_view::npos) return {std::string(entry), {}};
  return {std::string(entry.substr(0, comma)), RemovalFlags(entry.substr(comma))};
}

FileRemoval RemovalOf(const RecordedFile& file) {
  if (Contains(file.flags, "/C")) return FileRemoval::kAsk;
  if (Contains(file.flags, "/L")) return FileRemoval::kKeep;
  return FileRemoval::kDelete;
}

bool IsSharedComponent(const RecordedFile& file, std::string_view windowsFolder,
                       std::string_view systemFolder) {
  if (Contains(file.flags, "/F") || Contains(file.flags, "/C")) return false;
  if (!IsComponentFile(file.path)) return false;
  const std::string path = MapString(file.path, kLcmapUppercase);
  return Contains(path, MapString(windowsFolder, kLcmapUppercase)) ||
         Contains(path, MapString(systemFolder, kLcmapUppercase));
}

std::optional<RegistryKeyPath> RecordedKeyToDelete(std::string_view entry) {
  RegistryKeyPath key = ParseRecordedRegistryKey(entry);
  if (key.NamesRootOnly()) return std::nullopt;
  key.path = TrimBackslashes(key.path);
  return key;
}

std::optional<std::string> UninstallEntryKey(std::string_view recordedKey) {
  const std::string_view path = TrimBackslashes(recordedKey);
  if (path.size() <= kUninstallListKey.size()) return std::nullopt;
  if (!SameWithoutCase(path.substr(0, kUninstallListKey.size()), kUninstallListKey)) {
    return std::nullopt;
  }
  return std::string(path);
}

std::optional<RecordedRelate> ParseRecordedRelate(std::string_view entry) {
  const std::size_t comma = entry.find(',');
  if (comma == 0 || comma == std::string_view::npos) return std::nullopt;
  const std::string_view extension = entry.substr(0, comma);
  // A backslash would reach into another key than the extension's own.
  if (Contains(extension, "\\")) return std::nullopt;
  return RecordedRelate{std::string(extension), std::string(entry.substr(comma + 1))};
}

std::string OwnFileType(std::string_view extension) {
  return std::string(extension) + "_auto_file";
}

bool SameWithoutCase(std::string_view a, std::string_view b) {
  return MapString(a, kLcmapUppercase) == MapString(b, kLcmapUppercase);
}

}  // namespace setup
