#pragma once
// The version information that a program file carries in its resources. Nothing is thrown.

#include <optional>
#include <string>

namespace platform::system {

// The "FileVersion" text of the file's Japanese string table (language 0x0411, code page 932),
// as UTF-8: nothing when the file has no version information at all, the empty text when it has
// some but not that value.
std::optional<std::string> JapaneseFileVersion(const std::string& path);

}  // namespace platform::system
