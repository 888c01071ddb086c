#pragma once
// Faults of the simulated machine's files, for tests of what the programs do when the world
// misbehaves: files held open by another program, a drive that fills up while it is written,
// and the operations the system keeps for its next start (and their refusal).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/error.h"

namespace platform::sim {

// Another program holds the file open without sharing: copying onto it, replacing it, renaming
// it, deleting it and reading it all give error::kSharingViolation until it is let go. Windows
// paths, compared without regard to case.
void HoldOpen(const std::string& path);
void LetGo(const std::string& path);
// Whether a full Windows path is held open; every file operation of the back end asks first.
bool IsHeldOpen(std::string_view windowsPath);

// The drive takes only this many more bytes of file contents (copies and whole-file writes);
// a write that does not fit writes what fits and fails with error::kDiskFull, leaving the part
// on the disk as the platform does. Nothing: no limit (the default).
void SetWritableBytes(char drive, std::optional<std::uint64_t> bytes);
// Takes `wanted` bytes of the budget of the drive the Windows path lies on; how many may be
// written. Every file writer of the simulated back end asks this first.
std::uint64_t TakeWritableBytes(std::string_view windowsPath, std::uint64_t wanted);

// An operation kept for the next start: `target` empty for a deletion.
struct RestartOperation {
  std::string source;
  std::string target;
};
const std::vector<RestartOperation>& RestartOperations();
// The system refuses to keep them (a user without the right to): error::kAccessDenied.
void RefuseRestartOperations(bool refuse);
Error KeepRestartOperation(RestartOperation operation);
// The restart: every kept operation is carried out in order (a deletion of a folder only when it
// is empty, as the system does) and the list is emptied; files held open are let go first.
void Restart();

// Back to a machine without faults.
void ClearFileFaults();

}  // namespace platform::sim
