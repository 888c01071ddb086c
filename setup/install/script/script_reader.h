#pragma once
// How the install engine reads the setup script: one value at a time, by section and key, as the
// settings-file reader returns it (blanks around it removed, cut to 254 bytes, "" when the key,
// the section or the file is missing). The reader is injected so that the script's rules can be
// exercised on values held in memory.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The numbers of a numbered group (Folder1 ... Folder20), both ends included; numbers outside it
// are never read.
struct KeyRange {
  int first = 1;
  int last = 0;
};

// The order in which the numbers are read: the install run reads its groups upwards; the
// uninstall run reads some of the record's groups from the highest number down, so that what was
// made last is undone first.
enum class KeyOrder { kAscending, kDescending };

struct NumberedValue {
  int number = 0;
  std::string value;  // never empty
};

// Every non-empty value of the key word's numbered keys in `range`, in `order`. A missing or
// empty number is skipped and does not end the group; the values that remain keep their order
// and are counted without gaps. The number tells which keys of the same number belong to it
// ("Name3" with "Key3").
std::vector<NumberedValue> ReadNumberedValues(const ScriptReader& read, std::string_view section,
                                              std::string_view keyWord, KeyRange range,
                                              KeyOrder order = KeyOrder::kAscending);

// The same values without their numbers.
std::vector<std::string> ReadNumbered(const ScriptReader& read, std::string_view section,
                                      std::string_view keyWord, KeyRange range,
                                      KeyOrder order = KeyOrder::kAscending);

}  // namespace setup
