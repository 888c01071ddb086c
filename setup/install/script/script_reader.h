#pragma once
// How the install engine reads the setup script: one value at a time, by section and key, as the
// settings-file reader returns it (blanks around it removed, cut to 254 bytes, "" when the key,
// the section or the file is missing). The reader is injected so that the script's rules can be
// exercised on values held in memory.

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace setup {

using ScriptReader = std::function<std::string(std::string_view section, std::string_view key)>;

// Binds a settings-file reader of the form read(section, key, default, file) to one script file.
// The default passed is always empty: a missing key and an empty value mean the same in a script,
// so each caller applies its own default to "".
template <typename ReadIni>
ScriptReader BindIniReader(ReadIni read, std::string file) {
  return [read = std::move(read), file = std::move(file)](std::string_view section,
                                                          std::string_view key) {
    return std::string(read(std::string(section), std::string(key), std::string(), file));
  };
}

// The script file itself: the working copy, which nothing changes while the program runs, is
// read once, here, and every value then comes from memory by the rules of ReadIniString.
ScriptReader ScriptFileReader(std::string file);

// A script held in memory as the file's bytes, read by the same rules as a file.
ScriptReader ScriptBytesReader(std::string bytes);

// The value of a key, or `fallback` when the script leaves it missing or empty.
std::string ReadOr(const ScriptReader& read, std::string_view section, std::string_view key,
                   std::string_view fallback);

// The name of numbered key n: the key word followed by n in decimal, without leading zeros.
std::string NumberedKey(std::string_view key, int n);

}  // namespace setup
