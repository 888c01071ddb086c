#pragma once
// Checksums of file contents, for the manifests that let a user verify what they were given. The
// platform's own hashing provider computes them on Windows, a well-kept library elsewhere; both
// give the standard SHA-256, so a manifest made on one is checked on the other (and by
// sha256sum). Nothing is thrown.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/error.h"

namespace platform::fs {

// The SHA-256 of `bytes` as 64 lower-case hexadecimal digits; `hex` is empty on failure (the
// platform's provider missing or out of memory).
Error Sha256Hex(std::string_view bytes, std::string& hex);

// The SHA-256 of the file's bytes (a UTF-8 Windows path, see file_system.h), read in pieces of
// kDigestPiece bytes and hashed as they come, so that a file of any size is checked without being
// held in memory. Others may read the file meanwhile but not write it: on Windows a file another
// program holds open for writing is error::kSharingViolation. Otherwise the platform's codes
// (kFileNotFound, kPathNotFound, kAccessDenied for a folder …); `hex` is empty on failure.
Error FileSha256Hex(const std::string& path, std::string& hex);

// The size of the pieces FileSha256Hex reads.
inline constexpr std::size_t kDigestPiece = std::size_t{1} << 20;

}  // namespace platform::fs
