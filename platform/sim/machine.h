#pragma once
// The simulated machine's folders, program and command line, and the names other processes
// hold, as the tests set them.

#include <string>

namespace platform::sim {

struct MachineSetup {
  std::string tempFolder = "C:\\WINDOWS\\TEMP\\";
  std::string windowsFolder = "C:\\WINDOWS";
  std::string systemFolder = "C:\\WINDOWS\\SYSTEM";
  std::string programPath = "A:\\SETUP.EXE";
  std::string firstArgument;
};

// Replaces the machine's set-up; the names held elsewhere are forgotten.
void SetMachine(const MachineSetup& setup);
// Another process holds the name (or lets it go).
void HoldElsewhere(const std::string& name, bool held = true);

}  // namespace platform::sim
