// The machine's folders and the single-instance lock on the simulated platform.

#include "platform/system/machine.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/sim/machine.h"

namespace {

namespace machine = platform::machine;

class SimMachine : public testing::Test {
 protected:
  void TearDown() override { platform::sim::SetMachine({}); }
};

// Folders go into settings files whose values are cut at 254 bytes: a longer one is taken as
// not reported (the caller then has its fall-back), never as a cut one.
TEST_F(SimMachine, FoldersPastTheLimitAreNotReported) {
  platform::sim::MachineSetup setup;
  setup.tempFolder = "C:\\" + std::string(252, 't');  // 255 bytes
  setup.windowsFolder = "C:\\" + std::string(253, 'w');
  std::string japanese = "C:\\";
  for (int i = 0; i < 127; ++i) japanese += "表";  // 3 + 254 bytes of Shift-JIS
  setup.systemFolder = japanese;
  platform::sim::SetMachine(setup);
  EXPECT_EQ(machine::TempFolder(), setup.tempFolder);
  EXPECT_EQ(machine::WindowsFolder(), "");
  EXPECT_EQ(machine::SystemFolder(), "");
}

TEST_F(SimMachine, OneProcessHoldsTheNameAtATime) {
  auto first = machine::InstanceLock::Claim("KAEDEMTX");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(machine::InstanceLock::Claim("KAEDEMTX"), nullptr);
  EXPECT_NE(machine::InstanceLock::Claim("OTHER"), nullptr);
  first.reset();
  EXPECT_NE(machine::InstanceLock::Claim("KAEDEMTX"), nullptr);

  platform::sim::HoldElsewhere("KAEDEMTX");
  EXPECT_EQ(machine::InstanceLock::Claim("KAEDEMTX"), nullptr);
  platform::sim::HoldElsewhere("KAEDEMTX", false);
  EXPECT_NE(machine::InstanceLock::Claim("KAEDEMTX"), nullptr);
}

}  // namespace
