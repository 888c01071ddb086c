#pragma once
// The simulated machine's folders, program and command line, and the names other processes
// hold, as the tests set them.

#include <optional>
#include <string>
#include <vector>

#include "platform/system/shell_notify.h"

namespace platform::sim {

struct MachineSetup {
  std::string tempFolder = "C:\\WINDOWS\\TEMP\\";
  std::string windowsFolder = "C:\\WINDOWS";
  std::string systemFolder = "C:\\WINDOWS\\SYSTEM";
  std::string programPath = "A:\\SETUP.EXE";
  int programBits = 32;  // the width the package was first built for
  std::string firstArgument;
  std::string argumentText;
};

// Replaces the machine's set-up; the names held elsewhere, the file versions and the shell
// notifications are forgotten.
void SetMachine(const MachineSetup& setup);
// Another process holds the name (or lets it go).
void HoldElsewhere(const std::string& name, bool held = true);

// The Japanese "FileVersion" text of a file; nothing: the file has no version information.
void SetFileVersion(const std::string& path, std::optional<std::string> version);
void ForgetFileVersions();
// The notifications sent to the shell so far, in order; cleared by SetMachine.
const std::vector<system::ShellChange>& ShellChanges();
void ForgetShellChanges();
// Whether the program restricted its library search, and how many COM apartments are open.
bool LibrarySearchRestricted();
int OpenComApartments();

}  // namespace platform::sim
