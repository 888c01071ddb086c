#pragma once
// Files compressed for installation (the SZDD format of the platform's LZ library): the name a
// compressed file records for its expanded form, and its expansion into another file. Any other
// file is copied unchanged. On Win32 the platform's LZ library does the work; elsewhere our own
// decoder. Paths are UTF-8; nothing is thrown.

#include <string>

namespace platform::lz {

enum class FileExpansion {
  kOk,
  kSourceUnreadable,  // missing, locked, or a path the library cannot take
  kTargetUnwritable,
  kDamaged,  // truncated or corrupt: the data does not give what the header declares
};

// The path with the file name the compressed file records (see ExpandedName); the path itself for
// a file that is not compressed; empty when the file cannot be read.
std::string ExpandedPathOf(const std::string& path);

// Expands `source` into `target` (created or replaced), or copies it unchanged when it is not
// compressed. On any failure the target is removed, so a damaged file is never installed.
FileExpansion ExpandFile(const std::string& source, const std::string& target);

}  // namespace platform::lz
