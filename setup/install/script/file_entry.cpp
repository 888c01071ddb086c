#include "setup/install/script/file_entry.h"

#include "setup/install/script/run_macros.h"
#include "setup/util/strutil.h"

namespace setup {

namespace {

struct SplitPath {
  std::string_view folder;  // the text before the last backslash (empty without one)
  std::string_view name;    // the text after the last backslash or colon
};

SplitPath SplitSourcePath(std::string_view path) {
  const std::size_t lastBackslash = path.rfind('\\');
  const std::size_t folderEnd = lastBackslash != std::string_view::npos ? lastBackslash : 0;
  return {path.substr(0, folderEnd), FileNamePart(path)};
}

// A path that begins with a macro and holds no "\" or ":" behind it ("(App)VIEWER.EX_") would
// give a source name with the macro in it, a file that never exists. It means what the macro, a
// backslash and the name mean, as in every other run value. A path that names its file after a
// "\" or ":" is left exactly as it is.
std::string SeparateLeadingMacro(std::string_view path) {
  std::string separated(path);
  if (path.find_first_of("\\:") != std::string_view::npos) return separated;
  for (const std::string_view macro : kRunMacros) {
    if (path.starts_with(macro)) {
      separated.insert(macro.size(), 1, '\\');
      break;
    }
  }
  return separated;
}

std::string JoinFolderAndName(std::string_view folder, std::string_view name) {
  std::string joined(folder);
  joined += '\\';
  joined += name;
  return joined;
}

std::string Destination(std::string_view path, const SplitPath& split, bool hasInstalledName,
                        std::string_view installedName, bool compressed) {
  if (hasInstalledName) return JoinFolderAndName(split.folder, installedName);
  if (compressed) return JoinFolderAndName(split.folder, kAutoExtName);
  return std::string(path);
}

}  // namespace

FileEntry ParseFileEntry(std::string_view value, std::string_view sourceFolder) {
  FileEntry entry;
  const std::size_t comma = value.find(',');
  if (comma != std::string_view::npos) {
    entry.options = value.substr(comma);
    value = value.substr(0, comma);
  }
  entry.diskChange = value.starts_with(kDiskChangeMarker);
  if (entry.diskChange) value.remove_prefix(kDiskChangeMarker.size());

  const std::size_t bar = value.find('|');
  const bool hasInstalledName = bar != std::string_view::npos;
  const std::string separated =
      SeparateLeadingMacro(hasInstalledName ? value.substr(0, bar) : value);
  const std::string_view path = separated;
  const std::string_view installedName =
      hasInstalledName ? value.substr(bar + 1) : std::string_view();

  const SplitPath split = SplitSourcePath(path);
  entry.compressed = split.name.ends_with('_');
  entry.source = JoinFolderAndName(RemoveBackslash(sourceFolder, "B"), split.name);
  entry.destination = Destination(path, split, hasInstalledName, installedName, entry.compressed);
  return entry;
}

bool RegistersComponent(std::string_view options) {
  return options.find("/R") != std::string_view::npos;
}

std::string RemovalFlags(std::string_view options) { return LeftPart(options, 3); }

}  // namespace setup
