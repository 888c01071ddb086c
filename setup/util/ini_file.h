#pragma once
// Reading and writing single values of the setup program's settings files (the setup script,
// the uninstall record, the installed-programs file). Every call of ReadIniString and
// WriteIniString reads the file afresh; IniSnapshot reads a file that does not change once. Texts
// are UTF-8; the files are Shift-JIS. Nothing is thrown and nothing is shown.

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/error.h"

namespace platform::profile {
class IndexedDocument;
}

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

// A settings file that does not change while the program runs (the working copy of the setup
// script, which nothing writes), read once: every value is the one ReadIniString would give, taken
// from memory. A missing or unreadable file reads as an empty one. Copies share the contents.
class IniSnapshot {
 public:
  // Reads the file now.
  static IniSnapshot OfFile(std::string_view file);
  // `bytes`: a file's contents as they would lie on disk.
  static IniSnapshot OfBytes(std::string bytes);

  std::string Read(std::string_view section, std::string_view key, std::string_view def) const;

 private:
  explicit IniSnapshot(std::shared_ptr<const platform::profile::IndexedDocument> document);

  std::shared_ptr<const platform::profile::IndexedDocument> document_;
};

}  // namespace setup
