#pragma once
// The simulated registry: a tree in memory that the tests fill, read and make refuse.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/error.h"
#include "platform/system/registry.h"

namespace platform::sim {

enum class RegistryType { kString, kExpandString, kDword };

struct RegistryValue {
  RegistryType type = RegistryType::kString;
  std::string text;         // strings
  std::uint32_t dword = 0;  // 32-bit numbers
};

// Forgets every key and every refusal.
void ClearRegistry();
// Every key below `root`, as "Path\Below" in the case it was made, in order.
std::vector<std::string> RegistryKeys(registry::Root root);
std::optional<RegistryValue> ReadRegistryValue(registry::Root root, const std::string& path,
                                               const std::string& name);
// Keys at or below `path` refuse to be made, written or deleted with `error` (kSuccess: no more).
void RefuseRegistry(registry::Root root, const std::string& path, Error error);
// How many times a delete of a tree was asked for, in all.
int RegistryDeleteCalls();

}  // namespace platform::sim
