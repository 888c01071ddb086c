// The port combo: its list of devices with and without the mapper, and how choosing an entry
// switches the drain.

#include "keyboard/midipipe/midpipC1.h"
#include "tests/native/keyboard/midipipe/pipe_fixture.h"

namespace {

using midipipe::TgMpdMidiOut;
using midipipe::TgMpOutPortCombo;
using platform::sim::SimWindowSystem;
using testing_support::PipeTest;

class PortComboTest : public PipeTest {
 protected:
  // Builds the combo as a form does: properties first, then the after-loading step.
  TgMpOutPortCombo* MakeCombo() {
    auto* combo = Make<TgMpOutPortCombo>("gMpOutPortCombo1");
    // The drain is linked before Loaded, which fills the device list from the machine as it is at
    // that moment. A test that needs other devices must therefore call SetDevices before
    // MakeCombo.
    combo->SetMidiOut(out);
    combo->Loaded();
    return combo;
  }
  TgMpdMidiOut* out = Make<TgMpdMidiOut>("gMpdMidiOut1");
};

TEST_F(PortComboTest, ListsTheMapperFirstThenTheDevices) {
  TgMpOutPortCombo* combo = MakeCombo();
  EXPECT_EQ(combo->Items(), (std::vector<std::string>{"Microsoft MIDI Mapper", "Dev A", "Dev B"}));
  // Entry index plus offset gives the device number: entry 0 is -1, the mapper, and entry 2 is
  // device 1.
  EXPECT_EQ(combo->DevNOffset(), -1);
  EXPECT_EQ(combo->Style(), platform::TComboBoxStyle::csDropDownList);
  EXPECT_EQ(combo->DevN(), 0);  // nothing chosen yet
}

TEST_F(PortComboTest, ChoosingAnEntrySwitchesTheDrain) {
  TgMpOutPortCombo* combo = MakeCombo();
  std::vector<int> drainDevNAtChange;
  // Records the drain's number at the moment the handler runs, to show whether the switch has
  // already happened.
  combo->OnChange = [&](platform::TComponent*) { drainDevNAtChange.push_back(out->DevN()); };
  struct Case {
    int entry;
    int devN;
    const char* name;
  };
  // Each entry differs from the device before it, so the drain goes from 0 to -1, 1 and 0, and the
  // handler sees the preceding value each time: 0, -1, 1.
  const Case cases[] = {{0, -1, "Microsoft MIDI Mapper"}, {2, 1, "Dev B"}, {1, 0, "Dev A"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    SimWindowSystem::ChooseComboEntry(*combo, c.entry);
    EXPECT_EQ(combo->DevN(), c.devN);
    EXPECT_EQ(out->DevN(), c.devN);
    EXPECT_EQ(out->DevName(), c.name);
  }
  // The window's handler runs first and still sees the old device.
  EXPECT_EQ(drainDevNAtChange, (std::vector<int>{0, -1, 1}));
}

TEST_F(PortComboTest, WithoutTheMapperEntryKIsDeviceK) {
  sim.midi.SetDevices({"Dev A", "Dev B", "Dev C"}, false);
  TgMpOutPortCombo* combo = MakeCombo();
  EXPECT_EQ(combo->Items(), (std::vector<std::string>{"Dev A", "Dev B", "Dev C"}));
  EXPECT_EQ(combo->DevNOffset(), 0);
  // With offset 0, entry 2 is device 2; with the mapper listed it would be device 1.
  SimWindowSystem::ChooseComboEntry(*combo, 2);
  EXPECT_EQ(out->DevN(), 2);
}

TEST_F(PortComboTest, MachineWithoutDevicesHasAnEmptyList) {
  sim.midi.SetDevices({}, false);
  TgMpOutPortCombo* combo = MakeCombo();
  EXPECT_TRUE(combo->Items().empty());
  EXPECT_EQ(combo->DevN(), 0);
}

TEST_F(PortComboTest, ListIsBuiltOnceAfterLoading) {
  TgMpOutPortCombo* combo = MakeCombo();
  sim.midi.SetDevices({"Dev A", "Dev B", "Dev C"}, true);
  // Still the mapper and two devices: the third device appears only after RefreshDevList.
  EXPECT_EQ(combo->Items().size(), 3u);
  combo->RefreshDevList();
  EXPECT_EQ(combo->Items().size(), 4u);
}

TEST_F(PortComboTest, ChoiceThatTheDrainRefusesRaisesAndKeepsTheDrain) {
  TgMpOutPortCombo* combo = MakeCombo();
  out->SetActive(true);
  // Refuses device 1, which is what entry 2 stands for while the mapper takes entry 0.
  sim.midi.refuseOpen.insert(1);
  // The error passes through the combo's change handling to whoever made the choice.
  EXPECT_EQ(ErrorOf([&] { SimWindowSystem::ChooseComboEntry(*combo, 2); }),
            "cannot open MidiOutPort! : port=1");
  EXPECT_FALSE(out->Active());
  // The drain ends as after a failed SetDevN of its own: the old device closed, the new number
  // kept, inactive.
  EXPECT_EQ(out->DevN(), 1);
}

TEST_F(PortComboTest, RemovedDrainIsForgotten) {
  TgMpOutPortCombo* combo = MakeCombo();
  // The combo must drop its pointer when the drain goes, or the choice below would write to a
  // deleted object.
  delete out;
  EXPECT_EQ(combo->MidiOut(), nullptr);
  EXPECT_NO_THROW(SimWindowSystem::ChooseComboEntry(*combo, 1));
  // Entry 1 means device 0, so this would be 0 with a drain as well. The SetDevN(5) that follows
  // is what shows that no number is kept without one.
  EXPECT_EQ(combo->DevN(), 0);
  combo->SetDevN(5);  // has no effect
  EXPECT_EQ(combo->DevN(), 0);
}

}  // namespace
