#pragma once
// A [Registry] entry of the setup script: a key with its root, and a typed value.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/registry.h"

namespace setup {

struct RegistryEntry {
  std::string key;        // [Registry] Key n: root tag and key path
  std::string valueName;  // [Registry] Name n, never empty
  std::string value;      // [Registry] Value n: type tag and data, macros not yet replaced
};

enum class RegistryRoot { kCurrentUser, kClassesRoot, kLocalMachine, kUsers };

// The platform's root for a root of the script or the record.
platform::registry::Root PlatformRoot(RegistryRoot root);

struct RegistryKeyPath {
  RegistryRoot root = RegistryRoot::kCurrentUser;
  std::string path;  // below the root

  // The key is the root itself: its path is empty or nothing but backslashes. Such a key must
  // never be deleted; that would take every key below the root with it.
  bool NamesRootOnly() const;
};

// The root that a tag names: "(Cuser)", "(Class)", "(Local)", "(Users)", exactly as written;
// nothing for any other text.
std::optional<RegistryRoot> NamedRoot(std::string_view tag);

// The root tag of a script's key: its first seven characters (bytes of the script's Shift-JIS,
// never half a character) when the first is "(" or the seventh is ")"; nothing without one.
std::optional<std::string_view> RootTagOf(std::string_view key);

// A key as the install run reads it ([Registry] Key n): a root tag that
// names no root stands for the current user's, and so does a key without a tag, whose whole text
// is then the path. One backslash is removed at each end of the path.
RegistryKeyPath ParseRegistryKey(std::string_view key);

// A key of the uninstall record ([DeleteRegistry] Key n) as the uninstall run reads it, more
// strictly: only a key that begins with one of the four root tags has that root, and the rest of
// the key, as it is, is the path; any other key is a path below the current user's root, whole.
// (The record's [UnSetupRegistryKey] Key has no tag: it is a path below the local machine's root.)
RegistryKeyPath ParseRecordedRegistryKey(std::string_view key);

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
