#pragma once
// The system registry: keys below the four roots the setup program uses, opened keys that close
// themselves, string, expandable string and 32-bit values, the keys below a key, and whole
// subtrees deleted. Paths are
// below a root ("SOFTWARE\Vendor"), texts UTF-8; an empty value name is the key's default value.
// Nothing is thrown: every operation gives the platform's code. A path, name or string with a
// null character in it is refused (error::kInvalidParameter): the platform would cut it there.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/error.h"

namespace platform::registry {

enum class Root { kClassesRoot, kCurrentUser, kLocalMachine, kUsers };

class Key {
 public:
  Key();
  ~Key();
  Key(Key&& other) noexcept;
  Key& operator=(Key&& other) noexcept;
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;

  // The key at `path`, made with every missing key above it, opened for what the operations
  // below need (its values read, written and deleted, its contents counted).
  [[nodiscard]] static Error Create(Root root, const std::string& path, Key& key);
  // The key at `path` when it exists (error::kFileNotFound when not), never made.
  [[nodiscard]] static Error Open(Root root, const std::string& path, Key& key);

  bool IsOpen() const { return state_ != nullptr; }

  [[nodiscard]] Error SetString(const std::string& name, const std::string& value);
  [[nodiscard]] Error SetExpandString(const std::string& name, const std::string& value);
  [[nodiscard]] Error SetDword(const std::string& name, std::uint32_t value);
  // A string value (expandable ones as written); nothing when the value is missing or no string.
  std::optional<std::string> ReadString(const std::string& name) const;
  [[nodiscard]] Error DeleteValue(const std::string& name);
  // Whether the key holds no value (the default one included) and no subkey.
  bool IsEmpty() const;
  // The names of the keys directly below this one, in the platform's order. Read whole before
  // any of them is deleted: a deletion during the listing would make it skip names.
  [[nodiscard]] Error SubkeyNames(std::vector<std::string>& names) const;

  struct State;

 private:
  std::unique_ptr<State> state_;
};

// Whether the key exists.
bool KeyExists(Root root, const std::string& path);
// Deletes the key with everything below it. An empty path names the root, which is refused
// (error::kInvalidParameter) and never deleted.
[[nodiscard]] Error DeleteTree(Root root, const std::string& path);

}  // namespace platform::registry
