#pragma once
// The files of one folder as the platform finds them, by name regardless of case, for the tools
// that look at the folders of setup disks. Paths are UTF-8 (a path starting with "/" is the
// host's own on the simulated platform). Nothing is thrown.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/error.h"

namespace setup::package {

// `name` in `folder`, with the folder's own kind of separator.
std::string JoinPath(std::string_view folder, std::string_view name);

struct FolderListing {
  std::string folder;
  platform::Error error;                     // the search's failure; the listing is then empty
  std::map<std::string, std::string> files;  // upper-case name -> name as found; no folders
  // The file's path, found regardless of case, or nothing.
  std::optional<std::string> Find(std::string_view name) const;
};

FolderListing ListFiles(const std::string& folder);

}  // namespace setup::package
