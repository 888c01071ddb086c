#pragma once
// Checksums of file contents, for the manifests that let a user verify what they were given. The
// platform's own hashing provider computes them on Windows, a well-kept library elsewhere; both
// give the standard SHA-256, so a manifest made on one is checked on the other (and by
// sha256sum). Nothing is thrown.

#include <string>
#include <string_view>

#include "platform/core/error.h"

namespace platform::fs {

// The SHA-256 of `bytes` as 64 lower-case hexadecimal digits; `hex` is empty on failure (the
// platform's provider missing or out of memory).
Error Sha256Hex(std::string_view bytes, std::string& hex);

}  // namespace platform::fs
