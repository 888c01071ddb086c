// The registry on the simulated machine: keys by root and path (without regard to case), their
// values, and refusals the tests set.

#include "platform/sim/registry.h"

#include <map>

namespace platform::sim {

namespace {

using registry::Root;

struct Node {
  std::string path;                             // as it was made
  std::map<std::string, RegistryValue> values;  // by upper-case name
};

// A flat map stands for the tree: a key's place shows only in its id, so descendants are found by
// comparing prefixes.
struct Registry {
  std::map<std::string, Node> keys;  // by root number and upper-case path
  std::map<std::string, Error> refusals;
  int deleteCalls = 0;
};

// Shared by the simulation and the registry functions below; built at first use, so it is ready
// even for a call made during static initialisation.
Registry& State() {
  static Registry registry;
  return registry;
}

// Changes a to z only; other bytes stay, so names that differ in the case of an accented letter
// are different keys.
std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Root number, colon and path: for a root numbered 1, "Software\Abc" gives "1:SOFTWARE\ABC".
std::string Id(Root root, const std::string& path) {
  return std::to_string(static_cast<int>(root)) + ":" + Upper(path);
}

// True for the key itself too. The added backslash keeps siblings apart: "1:A\BC" is below "1:A"
// but not below "1:A\B".
bool Below(const std::string& id, const std::string& ancestor) {
  return id == ancestor || id.rfind(ancestor + "\\", 0) == 0;
}

// Every refused id that matches is a prefix of the one asked for, so the map's order brings the
// shortest first: a refusal on an ancestor wins over one set deeper.
Error Refusal(Root root, const std::string& path) {
  const std::string id = Id(root, path);
  for (const auto& [refused, error] : State().refusals) {
    if (Below(id, refused)) return error;
  }
  return error::kSuccess;
}

bool HasNul(const std::string& text) { return text.find('\0') != std::string::npos; }

// A path with its backslashes as the platform takes them: none at either end, none doubled. No
// null character either: the platform's calls end the path there (and an empty rest names the
// root).
bool IsValidPath(const std::string& path) {
  // The test for an empty path must come first, as front and back are undefined on an empty
  // string.
  return !path.empty() && path.front() != '\\' && path.back() != '\\' &&
         path.find("\\\\") == std::string::npos && !HasNul(path);
}

}  // namespace

void ClearRegistry() { State() = Registry{}; }

std::vector<std::string> RegistryKeys(Root root) {
  std::vector<std::string> paths;
  // The colon ends the number, so root 1 does not take in the keys of a root 10.
  const std::string prefix = std::to_string(static_cast<int>(root)) + ":";
  for (const auto& [id, node] : State().keys) {
    if (id.rfind(prefix, 0) == 0) paths.push_back(node.path);
  }
  return paths;
}

std::optional<RegistryValue> ReadRegistryValue(Root root, const std::string& path,
                                               const std::string& name) {
  // Looked up with find, since operator[] would create the key by reading it. Refusals do not
  // apply to reading.
  const auto key = State().keys.find(Id(root, path));
  if (key == State().keys.end()) return std::nullopt;
  const auto value = key->second.values.find(Upper(name));
  if (value == key->second.values.end()) return std::nullopt;
  return value->second;
}

void RefuseRegistry(Root root, const std::string& path, Error error) {
  if (error.Ok()) {
    // Lifts only the refusal set on exactly this path; one on an ancestor goes on covering it.
    State().refusals.erase(Id(root, path));
  } else {
    State().refusals[Id(root, path)] = error;
  }
}

int RegistryDeleteCalls() { return State().deleteCalls; }

}  // namespace platform::sim

namespace platform::registry {

// Holds the key's name, not its node, so a tree deleted while the key is open leaves no dangling
// pointer: the next call looks the node up and finds it gone.
struct Key::State {
  Root root;
  std::string path;
};

namespace {

sim::Node* NodeOf(const Key::State& state) {
  auto& keys = sim::State().keys;
  const auto it = keys.find(sim::Id(state.root, state.path));
  return it == keys.end() ? nullptr : &it->second;
}

Error SetValue(const Key::State* state, const std::string& name, sim::RegistryValue value) {
  // The platform's strings end at a null character: one inside would lose the rest.
  if (state == nullptr || sim::HasNul(name) || sim::HasNul(value.text)) {
    return error::kInvalidParameter;
  }
  // Asked before the node is looked up, so a refused path reports its refusal even when the key
  // has been deleted.
  if (const Error refused = sim::Refusal(state->root, state->path); refused.Failed()) {
    return refused;
  }
  sim::Node* node = NodeOf(*state);
  if (node == nullptr) return error::kKeyDeleted;
  // Replaces a value of the same name in whatever case, its type included.
  node->values[sim::Upper(name)] = std::move(value);
  return error::kSuccess;
}

}  // namespace

Key::Key() = default;
Key::~Key() = default;
Key::Key(Key&& other) noexcept = default;
Key& Key::operator=(Key&& other) noexcept = default;

Error Key::Create(Root root, const std::string& path, Key& key) {
  if (!sim::IsValidPath(path)) return error::kInvalidParameter;
  // Checking the full path is enough: a refusal on any level above covers it too, and nothing has
  // been made yet.
  if (const Error refused = sim::Refusal(root, path); refused.Failed()) return refused;
  // Every key on the way down is made, in the case the path gives it.
  for (std::size_t end = path.find('\\');; end = path.find('\\', end + 1)) {
    // For "A\B\C" the levels are "A", "A\B" and, when no backslash is left and end is npos, the
    // whole path.
    const std::string level = path.substr(0, end);
    auto& node = sim::State().keys[sim::Id(root, level)];
    // An empty path marks a node just made; an existing one keeps its first spelling and its
    // values.
    if (node.path.empty()) node.path = level;
    if (end == std::string::npos) break;
  }
  // Set only on success, so a failed call leaves the caller's key as it was.
  key.state_ = std::make_unique<State>(State{root, path});
  return error::kSuccess;
}

// Does not ask for refusals: a refused key that exists can be opened, and the error comes with the
// first write.
Error Key::Open(Root root, const std::string& path, Key& key) {
  if (!sim::IsValidPath(path)) return error::kInvalidParameter;
  if (!KeyExists(root, path)) return error::kFileNotFound;
  key.state_ = std::make_unique<State>(State{root, path});
  return error::kSuccess;
}

Error Key::SetString(const std::string& name, const std::string& value) {
  // A key never opened passes a null state, which SetValue answers with kInvalidParameter.
  return SetValue(state_.get(), name, {sim::RegistryType::kString, value, 0});
}

Error Key::SetExpandString(const std::string& name, const std::string& value) {
  return SetValue(state_.get(), name, {sim::RegistryType::kExpandString, value, 0});
}

Error Key::SetDword(const std::string& name, std::uint32_t value) {
  return SetValue(state_.get(), name, {sim::RegistryType::kDword, {}, value});
}

std::optional<std::string> Key::ReadString(const std::string& name) const {
  if (state_ == nullptr) return std::nullopt;
  const auto value = sim::ReadRegistryValue(state_->root, state_->path, name);
  // Expandable strings come back as stored, with their variables not replaced.
  if (!value || value->type == sim::RegistryType::kDword) return std::nullopt;
  return value->text;
}

Error Key::DeleteValue(const std::string& name) {
  if (state_ == nullptr || sim::HasNul(name)) return error::kInvalidParameter;
  if (const Error refused = sim::Refusal(state_->root, state_->path); refused.Failed()) {
    return refused;
  }
  sim::Node* node = NodeOf(*state_);
  if (node == nullptr) return error::kKeyDeleted;
  return node->values.erase(sim::Upper(name)) == 0 ? error::kFileNotFound : error::kSuccess;
}

// A key that was never opened or has since been deleted counts as empty.
bool Key::IsEmpty() const {
  if (state_ == nullptr) return true;
  const sim::Node* node = NodeOf(*state_);
  if (node == nullptr) return true;
  if (!node->values.empty()) return false;
  const std::string id = sim::Id(state_->root, state_->path);
  for (const auto& [other, ignored] : sim::State().keys) {
    // Below also accepts the key itself, hence the first test.
    if (other != id && sim::Below(other, id)) return false;
  }
  return true;
}

Error Key::SubkeyNames(std::vector<std::string>& names) const {
  // Cleared first, so on failure the caller gets an empty list and not old names.
  names.clear();
  if (state_ == nullptr) return error::kInvalidParameter;
  if (NodeOf(*state_) == nullptr) return error::kKeyDeleted;
  const std::string prefix = sim::Id(state_->root, state_->path) + "\\";
  for (const auto& [id, node] : sim::State().keys) {
    // Only one level down: the keys below those are theirs to list.
    if (id.rfind(prefix, 0) != 0 || id.find('\\', prefix.size()) != std::string::npos) continue;
    names.push_back(node.path.substr(node.path.rfind('\\') + 1));
  }
  return error::kSuccess;
}

bool KeyExists(Root root, const std::string& path) {
  return sim::IsValidPath(path) && sim::State().keys.count(sim::Id(root, path)) != 0;
}

Error DeleteTree(Root root, const std::string& path) {
  // Counted before the checks, so invalid and refused requests are included.
  ++sim::State().deleteCalls;
  if (!sim::IsValidPath(path)) return error::kInvalidParameter;
  if (const Error refused = sim::Refusal(root, path); refused.Failed()) return refused;
  const std::string id = sim::Id(root, path);
  auto& keys = sim::State().keys;
  bool found = false;
  for (auto it = keys.begin(); it != keys.end();) {
    // The whole map is searched because a key and its descendants need not be neighbours: "1:A-B"
    // sorts between "1:A" and "1:A\B".
    if (sim::Below(it->first, id)) {
      it = keys.erase(it);
      found = true;
    } else {
      ++it;
    }
  }
  return found ? error::kSuccess : error::kFileNotFound;
}

}  // namespace platform::registry
