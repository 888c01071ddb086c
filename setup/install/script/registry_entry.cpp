/*
 * Splits the text of registry keys and values into a root, a path and typed data by matching
 * bracketed tags against two fixed tables. There are two ways to parse a key: the install run's
 * cuts off whatever has the shape of a tag, while the uninstall record's accepts just the listed
 * tags. Nothing here reads or writes the registry; PlatformRoot translates the parsed root for the
 * platform layer.
 */
#include "setup/install/script/registry_entry.h"

#include <array>
#include <optional>
#include <utility>

#include "setup/install/script/script_integer.h"
#include "setup/install/script/script_tag.h"
#include "setup/util/strutil.h"

namespace setup {

namespace {

constexpr int kRootTagLength = 7;
// ParseRegistryValue cuts this many characters whichever tag matched, so every entry of kTypeTags
// must be exactly this long.
constexpr std::size_t kTypeTagLength = 5;

constexpr std::array<std::pair<std::string_view, RegistryRoot>, 4> kRootTags = {{
    {"(Cuser)", RegistryRoot::kCurrentUser},
    {"(Class)", RegistryRoot::kClassesRoot},
    {"(Local)", RegistryRoot::kLocalMachine},
    {"(Users)", RegistryRoot::kUsers},
}};

constexpr std::array<std::pair<std::string_view, RegistryValueType>, 5> kTypeTags = {{
    {"(Str)", RegistryValueType::kString},
    {"(Exp)", RegistryValueType::kExpandString},
    {"(Int)", RegistryValueType::kNumber},
    {"(Dwd)", RegistryValueType::kNumber},
    {"(Bin)", RegistryValueType::kBinary},
}};

}  // namespace

platform::registry::Root PlatformRoot(RegistryRoot root) {
  using platform::registry::Root;
  switch (root) {
    case RegistryRoot::kClassesRoot:
      return Root::kClassesRoot;
    case RegistryRoot::kLocalMachine:
      return Root::kLocalMachine;
    case RegistryRoot::kUsers:
      return Root::kUsers;
    case RegistryRoot::kCurrentUser:
      break;
  }
  return Root::kCurrentUser;
}

bool RegistryKeyPath::NamesRootOnly() const {
  return path.find_first_not_of('\\') == std::string::npos;
}

std::optional<RegistryRoot> NamedRoot(std::string_view tag) {
  for (const auto& [name, root] : kRootTags) {
    if (tag == name) return root;
  }
  return std::nullopt;
}

std::optional<std::string_view> RootTagOf(std::string_view key) {
  return LeadingTag(key, kRootTagLength);
}

RegistryKeyPath ParseRegistryKey(std::string_view key) {
  RegistryKeyPath result;
  std::string_view path = key;
  if (const std::optional<std::string_view> tag = RootTagOf(key)) {
    // A tag that names no root is still cut off: "(Other)\Soft" gives the current user's root and
    // the path "Soft".
    result.root = NamedRoot(*tag).value_or(RegistryRoot::kCurrentUser);
    path.remove_prefix(tag->size());
  }
  result.path = RemoveBackslash(RemoveBackslash(path, "T"), "B");
  return result;
}

RegistryKeyPath ParseRecordedRegistryKey(std::string_view key) {
  // The root tags are ASCII: their seven characters are seven bytes in UTF-8 as in Shift-JIS.
  const std::string_view tag = key.substr(0, kRootTagLength);
  if (const std::optional<RegistryRoot> root = NamedRoot(tag)) {
    // The path keeps its backslashes here: "(Local)\Soft" gives "\Soft", where ParseRegistryKey
    // gives "Soft".
    return {*root, std::string(key.substr(tag.size()))};
  }
  return {RegistryRoot::kCurrentUser, std::string(key)};
}

RegistryData ParseRegistryValue(std::string_view value) {
  RegistryData data;
  data.text = value;
  for (const auto& [tag, type] : kTypeTags) {
    if (!value.starts_with(tag)) continue;
    data.type = type;
    data.text = value.substr(kTypeTagLength);
    // "(Dwd)$10" gives the number 16 and keeps "$10" as text; data that is no integer gives 0.
    if (type == RegistryValueType::kNumber) data.number = ParseScriptInteger(data.text);
    break;
  }
  return data;
}

}  // namespace setup
