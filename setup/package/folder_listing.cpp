/*
 * Turns one folder into a map from folded names to the names as found, so that lookups ignore case
 * and still give a path in the spelling on the disk.
 */
#include "setup/package/folder_listing.h"

#include "platform/files/file_system.h"
#include "setup/package/check_context.h"

namespace setup::package {

namespace fs = platform::fs;

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string joined(folder);
  // An empty folder gets no separator, so the bare name comes back; "/data" with "X" gives
  // "/data/X", and "C:\D" gives "C:\D\X".
  if (!joined.empty() && joined.back() != '\\' && joined.back() != '/') {
    joined += folder.starts_with('/') ? '/' : '\\';
  }
  return joined.append(name);
}

std::optional<std::string> FolderListing::Find(std::string_view name) const {
  if (name.empty()) return std::nullopt;
  const auto found = files.find(Folded(name));
  if (found == files.end()) return std::nullopt;
  return JoinPath(folder, found->second);
}

FolderListing ListFiles(const std::string& folder) {
  FolderListing listing;
  listing.folder = folder;
  fs::FileSearch search(JoinPath(folder, "*"));
  if (!search.Found()) {
    // An empty folder of a drive's root finds nothing at all; that is no failure.
    if (search.Result() != platform::error::kFileNotFound) listing.error = search.Result();
    return listing;
  }
  for (bool more = true; more; more = search.Next()) {
    const fs::FoundFile& found = search.Current();
    if ((found.attributes & fs::attr::kDirectory) != 0) continue;
    // Of two names that fold alike, emplace keeps the one found first.
    listing.files.emplace(Folded(found.name), found.name);
  }
  return listing;
}

}  // namespace setup::package
