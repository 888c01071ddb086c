#pragma once
// A simulated machine as the setup program finds it: drive C: with the disk, the temporary, the
// Windows and the system folders, and the program on the disk.

#include <string>

#include "platform/core/text.h"
#include "platform/files/file_system.h"
#include "platform/files/whole_file.h"
#include "platform/sim/machine.h"
#include "tests/native/platform/sim_drives_fixture.h"

class SetupMachine : public SimDrives {
 protected:
  void SetUp() override {
    SimDrives::SetUp();
    for (const char* folder : {"C:\\DISK", "C:\\TEMP", "C:\\WINDOWS", "C:\\WINDOWS\\SYSTEM"}) {
      ASSERT_EQ(platform::fs::MakeFolder(folder), platform::error::kSuccess);
    }
    machine_.tempFolder = "C:\\TEMP\\";
    machine_.windowsFolder = "C:\\WINDOWS";
    machine_.systemFolder = "C:\\WINDOWS\\SYSTEM";
    machine_.programPath = "C:\\DISK\\SETUP.EXE";
    platform::sim::SetMachine(machine_);
  }
  void TearDown() override {
    platform::sim::SetMachine({});
    SimDrives::TearDown();
  }
  // A file written in Shift-JIS from UTF-8 text, and read back.
  static void Put(const std::string& path, const std::string& utf8) {
    ASSERT_EQ(platform::fs::WriteAll(path, platform::text::Utf8ToSjis(utf8)),
              platform::error::kSuccess);
  }
  static std::string Get(const std::string& path) {
    std::string bytes;
    return platform::fs::ReadAll(path, bytes).Ok() ? platform::text::SjisToUtf8(bytes) : "(none)";
  }

  platform::sim::MachineSetup machine_;
};
