#pragma once
// Settings files of the private-profile kind, read and written on their bytes (see
// profile_document.h for the rules), with no cache: every call reads the file afresh.
// Names, values and paths are UTF-8. Nothing is thrown.

#include <string>
#include <string_view>

#include "platform/core/error.h"
#include "platform/files/profile_document.h"

namespace platform::profile {

// The value, or `fallback` when the file, the section or the key is missing or unreadable;
// either is cut to size - 1 bytes of Shift-JIS. Empty when memory runs out.
std::string ReadValue(std::string_view section, std::string_view key, std::string_view fallback,
                      const std::string& path, std::size_t size = kValueBufferSize);

// Sets the value, creating the file, the section and the key as needed. A file that already
// holds the value is not written. The platform's code when the file cannot be read or written;
// error::kNoUnicodeTranslation, with the file untouched, when the section, the key or the value
// holds a character that the file's code page cannot hold (it would be written altered).
Error WriteValue(std::string_view section, std::string_view key, std::string_view value,
                 const std::string& path);

// Removes the section with all its keys. A missing file or section is no failure.
Error RemoveSection(std::string_view section, const std::string& path);

// Writes out the platform's cached copy of the file. Nothing is cached here, so there is
// nothing to do.
inline bool FlushCache(const std::string& /*path*/) { return true; }

}  // namespace platform::profile
