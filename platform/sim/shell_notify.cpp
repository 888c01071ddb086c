// Shell notifications on the simulated machine: recorded in order.

#include "platform/system/shell_notify.h"

#include "platform/sim/machine.h"

namespace platform::sim {

namespace {

std::vector<system::ShellChange>& Sent() {
  static std::vector<system::ShellChange> sent;
  return sent;
}

}  // namespace

const std::vector<system::ShellChange>& ShellChanges() { return Sent(); }
void ForgetShellChanges() { Sent().clear(); }

}  // namespace platform::sim

namespace platform::system {

void NotifyShell(ShellChange change) { sim::Sent().push_back(change); }

}  // namespace platform::system
