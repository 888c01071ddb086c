#pragma once
// Reading and writing single values of the setup program's settings files (the setup script,
// the uninstall record, the installed-programs file). Every call reads the file afresh. Texts
// are UTF-8; the files are Shift-JIS. Nothing is thrown and nothing is shown.

#include <string>
#include <string_view>

#include "platform/core/error.h"

namespace setup {

// The value of `key` in `section` of `file`, without the blanks around it, at most 254 bytes of
// Shift-JIS (never half a character). `def` (cut likewise) when the file, the section or the key
// is missing.
std::string ReadIniString(std::string_view section, std::string_view key, std::string_view def,
                          std::string_view file);

// Writes key=value into the section, creating the file and the section when missing; an empty
// value writes "key=". Never deletes a key or a section. Success when the file holds the value;
// a text with a character that the file's code page cannot hold is refused
// (error::kNoUnicodeTranslation) rather than written altered.
platform::Error WriteIniString(std::string_view section, std::string_view key,
                               std::string_view value, std::string_view file);

}  // namespace setup
