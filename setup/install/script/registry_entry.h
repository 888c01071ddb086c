#pragma once
// A [Registry] entry of the setup script: a key with its root, and a typed value.

#include <cstdint>
#include <string>
#include <string_view>

namespace setup {

struct RegistryEntry {
  std::string key;        // [Registry] Key n: root tag and key path
  std::string valueName;  // [Registry] Name n, never empty
  std::string value;      // [Registry] Value n: type tag and data, macros not yet replaced
};

enum class RegistryRoot { kCurrentUser, kClassesRoot, kLocalMachine, kUsers };

struct RegistryKeyPath {
  RegistryRoot root = RegistryRoot::kCurrentUser;
  std::string path;  // below the root, without a backslash at either end
};

// The root tag is the first seven characters (bytes of the script's Shift-JIS, never half a
// character) when the first is "(" or the seventh is ")":
// "(Cuser)", "(Class)", "(Local)", "(Users)", any other such tag the current user's. Without a
// tag the whole key is the path below the current user's root. One backslash is removed at
// each end of the path.
RegistryKeyPath ParseRegistryKey(std::string_view key);

enum class RegistryValueType {
  kString,        // "(Str)", and a value without a type tag
  kExpandString,  // "(Exp)"
  kNumber,        // "(Int)" and "(Dwd)": a 32-bit number
  kBinary,        // "(Bin)": the key is made, no value is written
};

struct RegistryData {
  RegistryValueType type = RegistryValueType::kString;
  std::string text;         // the data after the tag; the whole value when it has no tag
  std::int32_t number = 0;  // for kNumber
};

// Reads the type tag (the first five characters) of a value whose macros are already replaced.
RegistryData ParseRegistryValue(std::string_view value);

}  // namespace setup
