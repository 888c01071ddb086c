// The MIDI output drain: device tables shared by drains, acquiring and releasing, switching
// devices, and the error texts of refused operations.

#include "tests/native/keyboard/midipipe/pipe_fixture.h"

namespace {

using midipipe::TgMpCreateNote;
using midipipe::TgMpdMidiOut;
using platform::sim::SimMidiOut;
using Call = platform::sim::SimMidiOut::Call;
using testing_support::PipeTest;

// ErrorOf returns the message of the raised error and the tests compare it whole, so this text
// must match the component's character for character.
const char kNoSuchDevice[] = "Cannot use such MidiOutDevice Number.";

class MidiOutTest : public PipeTest {
 protected:
  // Reduces the simulator's event log to the kinds of call in their order, so that a test can
  // compare a whole open, reset, close sequence without naming handles or data.
  std::vector<Call> Calls() const {
    std::vector<Call> calls;
    for (const auto& e : sim.midi.events) calls.push_back(e.call);
    return calls;
  }
};

TEST_F(MidiOutTest, StartsInactiveOnDevice0WithItsName) {
  auto* out = Make<TgMpdMidiOut>("gMpdMidiOut1");
  EXPECT_FALSE(out->Active());
  EXPECT_EQ(out->DevN(), 0);
  EXPECT_EQ(out->DevName(), "Dev A");
  EXPECT_EQ(sim.midi.events.size(), 0u);
  // A name assigned from outside is ignored: the name stays that of device 0.
  out->SetDevName("ignored");
  EXPECT_EQ(out->DevName(), "Dev A");
}

TEST_F(MidiOutTest, MachineWithoutDevicesStillGetsADrainThatCannotOpen) {
  // Must come before Make, since the drain is to be constructed while the machine has neither a
  // device nor the mapper.
  sim.midi.SetDevices({}, false);
  TgMpdMidiOut* out = nullptr;
  ASSERT_NO_THROW(out = Make<TgMpdMidiOut>("gMpdMidiOut1"));
  EXPECT_EQ(out->DevN(), 0);
  EXPECT_EQ(out->DevName(), "");
  EXPECT_EQ(ErrorOf([&] { out->SetActive(true); }), "cannot open MidiOutPort! : port=0");
  EXPECT_FALSE(out->Active());
  // The failed open must not count as a use, or a later release would try to close a device that
  // never opened.
  EXPECT_EQ(TgMpdMidiOut::OutPortUseCount(0), 0);
}

TEST_F(MidiOutTest, TwoDrainsShareOneOpenDeviceUntilTheLastRelease) {
  auto* a = Make<TgMpdMidiOut>("a");
  auto* b = Make<TgMpdMidiOut>("b");
  a->SetActive(true);
  b->SetActive(true);
  EXPECT_EQ(sim.midi.CountCalls(Call::Open), 1);
  EXPECT_EQ(TgMpdMidiOut::OutPortUseCount(0), 2);
  // The first release takes the use count from 2 to 1 and leaves the device open for b. The second
  // takes it to 0, and that one resets and closes.
  a->SetActive(false);
  EXPECT_EQ(sim.midi.OpenDevices(), 1);
  EXPECT_EQ(TgMpdMidiOut::OutPortUseCount(0), 1);
  b->SetActive(false);
  // Compares the full log, so a second open or an early reset by either drain fails here as well
  // as a wrong order.
  EXPECT_EQ(Calls(), (std::vector<Call>{Call::Open, Call::Reset, Call::Close}));
  EXPECT_EQ(TgMpdMidiOut::OutPortUseCount(0), 0);
  EXPECT_EQ(sim.midi.OpenDevices(), 0);
}

TEST_F(MidiOutTest, OpensWithItsHiddenWindowAsCallback) {
  auto* out = Make<TgMpdMidiOut>("gMpdMidiOut1");
  out->SetActive(true);
  out->SetActive(true);  // setting the current value again is harmless
  EXPECT_EQ(sim.midi.CountCalls(Call::Open), 1);
  EXPECT_EQ(out->CallbackWindow()->Parent(), form.get());
  // The handle must lead back to this very control, because device reports are posted to the
  // handle as window messages.
  EXPECT_EQ(sim.windows.ControlOf(out->CallbackWindow()->Handle()), out->CallbackWindow());
  EXPECT_FALSE(out->CallbackWindow()->Visible());
}

TEST_F(MidiOutTest, ShortMessagesPassUnchangedOnlyWhileActive) {
  auto* note = Make<TgMpCreateNote>("gMpCreateNote1");
  auto* out = Make<TgMpdMidiOut>("gMpdMidiOut1");
  note->SetReceiver(out);
  note->NoteOn();  // inactive: dropped
  EXPECT_EQ(sim.midi.ShortMessages().size(), 0u);
  out->SetActive(true);
  note->NoteOn();
  note->NoteOff();
  // The status is the lowest byte: 0x90, then note 0x3C (60), then velocity 0x64 (100) give
  // 0x00643C90. The note-off has the same status and note with velocity 0, hence 0x00003C90.
  EXPECT_EQ(sim.midi.ShortMessages(), (std::vector<std::uint32_t>{0x00643C90, 0x00003C90}));
  EXPECT_EQ(sim.midi.events.back().handle, TgMpdMidiOut::OutPortHandle(0));
  out->SetActive(false);
  note->NoteOn();
  // Still the two messages from the active period: the note after deactivation never reached the
  // device.
  EXPECT_EQ(sim.midi.ShortMessages().size(), 2u);
}

TEST_F(MidiOutTest, WhatTheDeviceRefusesIsKeptAndToldToTheOwner) {
  auto* note = Make<TgMpCreateNote>("gMpCreateNote1");
  auto* out = Make<TgMpdMidiOut>("gMpdMidiOut1");
  note->SetReceiver(out);
  std::vector<platform::MmResult> told;
  out->OnDeviceError = [&](platform::MmResult result) { told.push_back(result); };
  out->SetActive(true);
  note->NoteOn();
  EXPECT_EQ(out->DeviceErrorCount(), 0u);
  sim.midi.failShortMsg = true;
  note->NoteOn();
  note->NoteOff();
  sim.midi.failShortMsg = false;
  note->NoteOn();  // the drain goes on
  // The simulator logs refused messages too: one accepted, two refused and one accepted make 4.
  EXPECT_EQ(sim.midi.ShortMessages().size(), 4u);
  // The note that succeeded after the two refusals clears neither the count nor the last error.
  EXPECT_EQ(out->DeviceErrorCount(), 2u);
  EXPECT_EQ(out->LastDeviceError(), platform::kMmError);
  EXPECT_EQ(told, (std::vector<platform::MmResult>{platform::kMmError, platform::kMmError}));
}

TEST_F(MidiOutTest, RefusedDeviceNumbersChangeNothing) {
  std::vector<std::string> twenty;
  for (int i = 0; i < 20; ++i) twenty.push_back("Dev " + std::to_string(i));
  sim.midi.SetDevices({"Dev A", "Dev B"}, false);
  auto* out = Make<TgMpdMidiOut>("gMpdMidiOut1");
  out->SetDevN(1);
  // With device 1 open, a refused number that closed or reopened anything would show up as extra
  // events.
  out->SetActive(true);
  const std::size_t callsBefore = sim.midi.events.size();
  // 5 and -1: unknown to a machine of two devices without the mapper. 16, -2 and 1000 lie
  // outside the device tables even on a machine that lists 20 devices.
  for (int devN : {5, -1}) {
    SCOPED_TRACE(devN);
    EXPECT_EQ(ErrorOf([&] { out->SetDevN(devN); }), kNoSuchDevice);
  }
  // The list grows under an open drain. It now includes the mapper, so -1 would be accepted and is
  // missing from the numbers below, while 16 is refused although the machine has a "Dev 16".
  sim.midi.SetDevices(twenty, true);
  for (int devN : {16, -2, 1000, INT32_MIN}) {
    SCOPED_TRACE(devN);
    EXPECT_EQ(ErrorOf([&] { out->SetDevN(devN); }), kNoSuchDevice);
  }
  EXPECT_EQ(out->DevN(), 1);
  // The machine now calls device 1 "Dev 1", but the drain still reports the name from when the
  // number was chosen. A refused SetDevN must not refresh it.
  EXPECT_EQ(out->DevName(), "Dev B");
  EXPECT_TRUE(out->Active());
  EXPECT_EQ(sim.midi.events.size(), callsBefore);
  // 15 is the highest number accepted, one below the refused 16, and its name comes from the new
  // list.
  EXPECT_NO_THROW(out->SetDevN(15));
  EXPECT_EQ(out->DevName(), "Dev 15");
}

TEST_F(MidiOutTest, SwitchingWhileActiveClosesTheOldDeviceAndOpensTheNew) {
  auto* out = Make<TgMpdMidiOut>("gMpdMidiOut1");
  out->SetActive(true);
  out->SetDevN(-1);
  EXPECT_TRUE(out->Active());
  EXPECT_EQ(out->DevN(), -1);
  EXPECT_EQ(out->DevName(), SimMidiOut::kMapperName);
  // The old device is reset and closed before the new one is opened, so the two are not open
  // together.
  EXPECT_EQ(Calls(), (std::vector<Call>{Call::Open, Call::Reset, Call::Close, Call::Open}));
  // The drain's number -1 reaches the device layer as the mapper's own id.
  EXPECT_EQ(sim.midi.events.back().deviceId, platform::kMidiMapperId);
  // The use moves with the drain: device 0 drops to 0 and the mapper, counted under -1, rises to
  // 1.
  EXPECT_EQ(TgMpdMidiOut::OutPortUseCount(0), 0);
  EXPECT_EQ(TgMpdMidiOut::OutPortUseCount(-1), 1);
}

TEST_F(MidiOutTest, SwitchingToADeviceThatCannotOpenLeavesTheDrainInactiveOnIt) {
  auto* out = Make<TgMpdMidiOut>("gMpdMidiOut1");
  out->SetActive(true);
  // Inserted after the first open, so that only the switch fails.
  sim.midi.refuseOpen.insert(platform::kMidiMapperId);
  EXPECT_EQ(ErrorOf([&] { out->SetDevN(-1); }), "cannot open MidiOutPort! : port=-1");
  EXPECT_FALSE(out->Active());
  // There is no return to the old device: it is already closed, and the drain keeps the new number
  // and name while inactive. A caller that wants device 0 back has to select and activate it
  // again.
  EXPECT_EQ(out->DevN(), -1);
  EXPECT_EQ(out->DevName(), SimMidiOut::kMapperName);
  EXPECT_EQ(sim.midi.OpenDevices(), 0);
}

TEST_F(MidiOutTest, DeviceHeldByAnotherProgramCanBeRetriedLater) {
  auto* out = Make<TgMpdMidiOut>("gMpdMidiOut1");
  sim.midi.refuseOpen.insert(0);
  EXPECT_EQ(ErrorOf([&] { out->SetActive(true); }), "cannot open MidiOutPort! : port=0");
  EXPECT_FALSE(out->Active());
  // With the count still 0, the retry below makes a real open instead of joining a device that is
  // not open.
  EXPECT_EQ(TgMpdMidiOut::OutPortUseCount(0), 0);
  sim.midi.refuseOpen.clear();
  out->SetActive(true);
  EXPECT_TRUE(out->Active());
}

TEST_F(MidiOutTest, DestroyingAnActiveDrainReleasesItsDevice) {
  auto* out = Make<TgMpdMidiOut>("gMpdMidiOut1");
  out->SetActive(true);
  // The form must forget the deleted drain, or the fixture's form.reset() would delete it a second
  // time.
  delete out;
  EXPECT_EQ(Calls(), (std::vector<Call>{Call::Open, Call::Reset, Call::Close}));
  EXPECT_EQ(TgMpdMidiOut::OutPortUseCount(0), 0);
}

TEST_F(MidiOutTest, DestroyingTheFormReleasesDevicesOfAllItsDrains) {
  Make<TgMpdMidiOut>("a")->SetActive(true);
  Make<TgMpdMidiOut>("b")->SetActive(true);
  // The form owns both drains, which share device 0, so their destruction takes the count from 2
  // to 0. The fixture's later reset finds an empty pointer and does nothing.
  form.reset();
  EXPECT_EQ(TgMpdMidiOut::OutPortUseCount(0), 0);
  EXPECT_EQ(sim.midi.OpenDevices(), 0);
}

}  // namespace
