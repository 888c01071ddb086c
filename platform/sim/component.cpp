// Self-registration on the simulated machine, by the table the tests set.

#include "platform/system/component.h"

#include <map>

#include "platform/core/text_mapping.h"
#include "platform/files/file_system.h"
#include "platform/sim/component.h"

namespace platform::sim {

namespace {

// The table is keyed by the folded path, while calls keeps each path as the caller spelled it.
struct Components {
  std::map<std::string, SimComponent> byPath;
  std::vector<std::string> calls;
};

Components& State() {
  static Components state;
  return state;
}

std::string Folded(const std::string& path) { return text::MapUpperCase(path); }

}  // namespace

void SetComponent(const std::string& path, SimComponent component) {
  State().byPath[Folded(path)] = component;
}

void ClearComponents() { State() = Components(); }

const std::vector<std::string>& RegisteredServers() { return State().calls; }

}  // namespace platform::sim

namespace platform::component {

Registration RegisterServer(const std::string& path, std::int32_t& status) {
  status = 0;
  auto& state = sim::State();
  const auto found = state.byPath.find(sim::Folded(path));
  // The path needs both an existing file and an entry in the table; if either is missing the
  // answer is kNotLoaded, with status still 0.
  if (!fs::FileExists(path) || found == state.byPath.end()) return Registration::kNotLoaded;
  if (!found->second.hasEntry) return Registration::kNoEntry;
  // Recorded before the status is judged, so an entry that fails is listed too, and a path
  // registered twice appears twice.
  state.calls.push_back(path);
  status = found->second.status;
  return status == 0 ? Registration::kRegistered : Registration::kEntryFailed;
}

}  // namespace platform::component
