// The simulated machine's file faults (see file_faults.h): process-wide, as the machine is.

#include "platform/sim/file_faults.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/core/text_mapping.h"
#include "platform/files/file_system.h"

namespace platform::sim {

namespace {

struct Faults {
  std::set<std::string> held;  // upper-cased Windows paths
  // A drive without an entry here has no limit, while an entry of 0 means the drive is full.
  std::map<char, std::uint64_t> writable;
  std::vector<RestartOperation> restart;
  bool refuseRestart = false;
};

Faults& State() {
  static Faults faults;
  return faults;
}

// Gives the upper-case drive letter, so "c:\a" and "C:\A" share one budget. A path without a colon
// in second place, such as a host path or an empty text, gives 0.
char DriveOf(std::string_view windowsPath) {
  if (windowsPath.size() < 2 || windowsPath[1] != ':') return 0;
  const char letter = windowsPath[0];
  return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

}  // namespace

void HoldOpen(const std::string& path) { State().held.insert(text::MapUpperCase(path)); }

void LetGo(const std::string& path) { State().held.erase(text::MapUpperCase(path)); }

bool IsHeldOpen(std::string_view windowsPath) {
  const Faults& faults = State();
  return !faults.held.empty() && faults.held.count(text::MapUpperCase(windowsPath)) != 0;
}

void SetWritableBytes(char drive, std::optional<std::uint64_t> bytes) {
  const char letter = DriveOf(std::string(1, drive) + ":");
  if (bytes) {
    State().writable[letter] = *bytes;
  } else {
    State().writable.erase(letter);
  }
}

// The budget shrinks by what is granted, not by what is later written. With 100 bytes left and 150
// wanted it grants 100 and leaves 0, and the next call gets 0.
std::uint64_t TakeWritableBytes(std::string_view windowsPath, std::uint64_t wanted) {
  auto found = State().writable.find(DriveOf(windowsPath));
  if (found == State().writable.end()) return wanted;
  const std::uint64_t granted = std::min(wanted, found->second);
  found->second -= granted;
  return granted;
}

const std::vector<RestartOperation>& RestartOperations() { return State().restart; }

void RefuseRestartOperations(bool refuse) { State().refuseRestart = refuse; }

Error KeepRestartOperation(RestartOperation operation) {
  if (State().refuseRestart) return error::kAccessDenied;
  State().restart.push_back(std::move(operation));
  return error::kSuccess;
}

void Restart() {
  // Held files must be let go first, or replacing and deleting them below would end in a sharing
  // violation. Write budgets and the refusal flag outlive the restart.
  State().held.clear();
  // The list is taken out before it is run, so the loop walks its own copy and the kept list is
  // already empty.
  const std::vector<RestartOperation> operations = std::move(State().restart);
  State().restart.clear();
  for (const RestartOperation& operation : operations) {
    // A read-only target would make ReplaceOneFile refuse, so its attributes are reset first; that
    // step simply fails when the target is missing. Results are dropped, so one failed operation
    // does not stop the later ones.
    if (!operation.target.empty()) {
      (void)fs::WriteAttributes(operation.target, fs::attr::kNormal);
      (void)fs::ReplaceOneFile(operation.source, operation.target);
    } else if (fs::FileExists(operation.source)) {
      (void)fs::DiscardFile(operation.source);
    } else {
      (void)fs::RemoveFolder(operation.source);  // only an empty one goes
    }
  }
}

void ClearFileFaults() {
  Faults& faults = State();
  faults.held.clear();
  faults.writable.clear();
  faults.restart.clear();
  faults.refuseRestart = false;
}

}  // namespace platform::sim
