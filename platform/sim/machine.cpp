// The machine on the simulated platform, by the set-up the tests choose.

#include "platform/sim/machine.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <set>

#include "platform/system/machine.h"

namespace platform::sim {

namespace {

// `heldElsewhere` is filled through HoldElsewhere, `heldHere` by the InstanceLock objects alive in
// this process.
struct Machine {
  MachineSetup setup;
  std::set<std::string> heldElsewhere;
  std::set<std::string> heldHere;
};

Machine& State() {
  static Machine machine;
  return machine;
}

}  // namespace

// Also drops the file versions, shell changes and names held elsewhere. Names in `heldHere` stay,
// as each belongs to a lock whose destructor removes it.
void SetMachine(const MachineSetup& setup) {
  State().setup = setup;
  State().heldElsewhere.clear();
  ForgetFileVersions();
  ForgetShellChanges();
}

void HoldElsewhere(const std::string& name, bool held) {
  if (held) {
    State().heldElsewhere.insert(name);
  } else {
    State().heldElsewhere.erase(name);
  }
}

}  // namespace platform::sim

namespace platform::machine {

std::string detail::ReportedTempFolder() { return sim::State().setup.tempFolder; }
std::string detail::ReportedWindowsFolder() { return sim::State().setup.windowsFolder; }
std::string detail::ReportedSystemFolder() { return sim::State().setup.systemFolder; }
std::string ProgramPath() { return sim::State().setup.programPath; }
int ProgramBits() { return sim::State().setup.programBits; }

std::string LocalTimestamp() {
  // The host's real clock, not part of the set-up. Seconds and milliseconds come from this single
  // reading, so they cannot fall on two sides of a second's change.
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                static_cast<int>(ms.count()));
  return text;
}
std::string FirstArgument() { return sim::State().setup.firstArgument; }
std::string ArgumentText() { return sim::State().setup.argumentText; }

struct InstanceLock::State {
  std::string name;
};

InstanceLock::InstanceLock(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Frees the name, so a later Claim of it can succeed.
InstanceLock::~InstanceLock() { sim::State().heldHere.erase(state_->name); }

// Gives null when the name is taken, whether elsewhere or by a living lock of this process; a
// second claim here fails too until the first lock is destroyed. Names are compared exactly, case
// included.
std::unique_ptr<InstanceLock> InstanceLock::Claim(const std::string& name) {
  auto& machine = sim::State();
  if (machine.heldElsewhere.count(name) != 0 || machine.heldHere.count(name) != 0) return nullptr;
  machine.heldHere.insert(name);
  return std::unique_ptr<InstanceLock>(new InstanceLock(std::make_unique<State>(State{name})));
}

}  // namespace platform::machine
