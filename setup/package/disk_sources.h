#pragma once
// Where each file of a disk set comes from: the builder's folder of files holds the programs as
// they are installed; a [CopyFile] source whose name ends in "_" is made from the file it stands
// for (the installed name, or the source name with its last character restored), compressed
// while the disk is built. Paths are UTF-8. Nothing is thrown.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/error.h"
#include "setup/install/script/file_entry.h"
#include "setup/package/folder_listing.h"

namespace setup::package {

struct DiskSource {
  std::string name;         // on the disk, as the script names it
  std::string input;        // the file read
  bool compress = false;    // SZDD-compressed from `input` while the disk is built
  char missingChar = '\0';  // the character the compressed name lacks, recorded in its header
  std::string origin;       // for the manifest: where it came from
};

// The source of one entry, or a message why there is none.
std::optional<DiskSource> ResolveEntrySource(const FileEntry& entry, const FolderListing& files,
                                             std::string& problem);

// The bytes the disk gets for the source (`bytes`): the input (`input`, as read) compressed, or
// as it is. On failure `problem` says what went wrong.
bool ProduceDiskFile(const DiskSource& source, std::string& input, std::string& bytes,
                     std::string& problem);

}  // namespace setup::package
