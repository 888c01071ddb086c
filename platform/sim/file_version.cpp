// Version information on the simulated machine: a table the tests fill.

#include "platform/system/file_version.h"

#include <map>

#include "platform/sim/machine.h"

namespace platform::sim {

namespace {

std::map<std::string, std::optional<std::string>>& Versions() {
  static std::map<std::string, std::optional<std::string>> versions;
  return versions;
}

// Paths name the same file whatever the case of their letters.
std::string UpperPath(std::string path) {
  for (char& c : path) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return path;
}

}  // namespace

void SetFileVersion(const std::string& path, std::optional<std::string> version) {
  Versions()[UpperPath(path)] = std::move(version);
}

void ForgetFileVersions() { Versions().clear(); }

}  // namespace platform::sim

namespace platform::system {

std::optional<std::string> JapaneseFileVersion(const std::string& path) {
  const auto& versions = sim::Versions();
  const auto it = versions.find(sim::UpperPath(path));
  return it == versions.end() ? std::nullopt : it->second;
}

}  // namespace platform::system
