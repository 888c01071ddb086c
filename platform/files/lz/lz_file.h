#pragma once
// Files compressed for installation (the SZDD format of the platform's LZ library): the name a
// compressed file records for its expanded form, and its expansion into another file. Any other
// file is copied unchanged. On Win32 the platform's LZ library does the work; elsewhere our own
// decoder. Paths are UTF-8; nothing is thrown.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/error.h"

namespace platform::lz {

// The path with the file name the compressed file records (see ExpandedName); the path itself for
// a file that is not compressed; empty when the file cannot be read.
std::string ExpandedPathOf(const std::string& path);

// The length of the expanded data that a compressed file's header declares; nothing for a file
// that is not compressed or cannot be read. Only the header is read.
std::optional<std::uint32_t> DeclaredLength(const std::string& path);

// Expands `source` into `target` (created or replaced), or copies it unchanged when it is not
// compressed. On any failure the target is removed, so a damaged file is never installed. The
// result: the platform's code for a source that cannot be read (missing, locked, or a path the
// library cannot take) or a target that cannot be written; error::kInvalidData for a truncated
// or corrupt file, whose data does not give what its header declares.
Error ExpandFile(const std::string& source, const std::string& target);

}  // namespace platform::lz
