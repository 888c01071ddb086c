#pragma once
// File-system utilities of the setup program, on the platform's file service. They never throw
// and never show anything: failures come back as the platform's error code (platform::Error).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/error.h"

namespace setup {

// Copies over an existing target even when it is write-protected; the target ends with the
// archive attribute only, also when the copy failed or the source was read-only.
platform::Error CopyFileForced(const std::string& source, const std::string& target);
// Copies the source under a new name of its own in `destination`'s folder ("~KD0000.TMP",
// "~KD0001.TMP" … the first that is free), for a copy that is to be put in place only when it is
// whole. `temporary` is the name taken; on failure nothing of that name is left.
platform::Error CopyToFreeTemporaryName(const std::string& source, const std::string& destination,
                                        std::string& temporary);
// Copies under a temporary name beside the target (as above), then puts the whole copy in the
// target's place in one step, replacing a write-protected target too: the target is either the
// old file or the whole new one, never a part. The copy ends with the archive attribute only.
platform::Error CopyFileWhole(const std::string& source, const std::string& target);
// Puts `source` in the place of `target` in one step (both on one drive), replacing a
// write-protected target too.
platform::Error ReplaceForced(const std::string& source, const std::string& target);
// Deletes the file even when it is write-protected.
platform::Error DeleteFileForced(const std::string& file);
// The folder holds at least one entry that is neither hidden nor system: every folder below a
// drive's root has ".", a root needs a visible entry. With or without a trailing backslash.
bool FolderExists(const std::string& path);
// A folder of that name is there, whatever its attributes and contents (FolderExists does not
// see a hidden folder that holds nothing visible). With or without a trailing backslash.
bool IsFolder(const std::string& path);
// Creates every missing level that a backslash ends, from the top down: "C:\A\B\" makes A and
// B, "C:\A\B" only A. The result is that of the last creation tried, success when none was
// needed.
platform::Error ForceFolders(const std::string& path);
// The same, and the levels it made itself (not those that were there, hidden or not), from the
// top down, each with its trailing backslash.
platform::Error ForceFolders(const std::string& path, std::vector<std::string>& made);
// The name contains ".DLL" or ".OCX" regardless of case, anywhere.
bool IsComponentFile(const std::string& name);
// The system's message for the code in full-width characters; empty for success or an unknown
// code.
std::string SystemErrorText(platform::Error code);

}  // namespace setup
