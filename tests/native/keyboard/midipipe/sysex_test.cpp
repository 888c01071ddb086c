// System-exclusive output: the two global memory blocks, their release on completion, and the
// errors of each step.

#include <cstring>

#include "platform/core/stream.h"
#include "tests/native/keyboard/midipipe/pipe_fixture.h"

namespace {

using midipipe::TgMpdMidiOut;
using platform::GlobalHandle;
using platform::MidiHeader;
using Call = platform::sim::SimMidiOut::Call;
using testing_support::PipeTest;

// A complete message from its start byte 0xF0 to its end byte 0xF7. Its six bytes enter into the
// block sizes checked below.
const std::vector<std::uint8_t> kSysEx = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};

// A stream that is not a memory stream, to exercise the copy through a temporary one.
class VectorStream final : public platform::TStream {
 public:
  explicit VectorStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  std::size_t Read(void* buffer, std::size_t count) override {
    // The inner minimum keeps the subtraction from wrapping when the position is past the end:
    // with 4 bytes and position 9 it gives 4 - 4 = 0, so nothing is read.
    const std::size_t n = std::min(count, bytes_.size() - std::min(pos_, bytes_.size()));
    if (n > 0) std::memcpy(buffer, bytes_.data() + pos_, n);
    pos_ += n;
    return n;
  }
  // The stream is read-only: it takes no bytes and reports 0 written.
  std::size_t Write(const void*, std::size_t) override { return 0; }
  std::int64_t Seek(std::int64_t offset, platform::TSeekOrigin origin) override {
    const std::int64_t base = origin == platform::TSeekOrigin::soBeginning ? 0
                              : origin == platform::TSeekOrigin::soCurrent
                                  ? static_cast<std::int64_t>(pos_)
                                  : static_cast<std::int64_t>(bytes_.size());
    // The position is not clamped. One past the end is allowed, and Read then returns 0.
    pos_ = static_cast<std::size_t>(base + offset);
    return static_cast<std::int64_t>(pos_);
  }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

class SysExTest : public PipeTest {
 protected:
  SysExTest() {
    out->SetActive(true);
    // Emptying the queue here leaves later ProcessMessages calls with the reports of the test's
    // own long messages.
    sim.windows.ProcessMessages();  // the device's open report
    // Writing leaves the position at the end, so a drain that sent from the current position would
    // send nothing.
    stream.Write(kSysEx.data(), kSysEx.size());
  }
  // Searches the log from the newest event back; the result is empty if no long message was sent.
  std::vector<std::uint8_t> LastLongMessage() const {
    for (auto it = sim.midi.events.rbegin(); it != sim.midi.events.rend(); ++it) {
      if (it->call == Call::LongMsg) return it->bytes;
    }
    return {};
  }

  TgMpdMidiOut* out = Make<TgMpdMidiOut>("gMpdMidiOut1");
  platform::TMemoryStream stream;
};

TEST_F(SysExTest, MessageTravelsInTwoBlocksThatAreFreedOnlyWhenTheDeviceIsDone) {
  // Keeps the device from finishing at once, so that the blocks can be counted while the message
  // is under way.
  sim.midi.holdLongMessages = true;
  stream.SetPosition(2);
  out->ReceiveLongMsg(nullptr, &stream);

  EXPECT_EQ(LastLongMessage(), kSysEx);  // the whole content, whatever the position
  EXPECT_EQ(stream.Position(), 2);       // the caller's stream is left as it was
  ASSERT_EQ(sim.memory.LiveBlocks(), 2u);
  EXPECT_EQ(sim.memory.allocFlags, (std::vector<std::uint32_t>{0x2042, 0x2042}));
  EXPECT_EQ(TgMpdMidiOut::PendingSysExCount(), 1u);

  sim.windows.ProcessMessages();  // nothing is done yet
  EXPECT_EQ(sim.memory.LiveBlocks(), 2u);

  // The device finishing only posts a report. The blocks are freed when the callback window
  // handles it, in the next ProcessMessages.
  sim.midi.CompleteLongMessages();
  EXPECT_EQ(sim.memory.LiveBlocks(), 2u);  // the report is posted, not yet handled
  sim.windows.ProcessMessages();
  EXPECT_EQ(sim.memory.LiveBlocks(), 0u);
  // A header has to be unprepared before its memory is freed, once for each message.
  EXPECT_EQ(sim.midi.CountCalls(Call::Unprepare), 1);
  EXPECT_EQ(TgMpdMidiOut::PendingSysExCount(), 0u);
}

TEST_F(SysExTest, HeaderAndDataBlocksHaveThePlatformLayout) {
  sim.midi.holdLongMessages = true;
  out->ReceiveLongMsg(nullptr, &stream);
  // Blocks are handed out in order: the header block first, then the data block.
  std::vector<GlobalHandle> handles;
  // Probes the handle values the simulated memory gives out, from 0x9000 in steps of 8; a size of
  // 0 means that the handle is not in use.
  for (GlobalHandle h = 0x9000; h < 0x9100; h += 8) {
    if (sim.memory.SizeOf(h) != 0) handles.push_back(h);
  }
  ASSERT_EQ(handles.size(), 2u);
  EXPECT_EQ(sim.memory.SizeOf(handles[0]), sizeof(MidiHeader));
  // The data block is larger than the message by one handle, which sits in front of the bytes: 6
  // plus the size of a handle.
  EXPECT_EQ(sim.memory.SizeOf(handles[1]), kSysEx.size() + sizeof(GlobalHandle));
  auto* header = static_cast<MidiHeader*>(sim.memory.Lock(handles[0]));
  const GlobalHandle user = header->user;
  const std::uint32_t length = header->bufferLength;
  // The completion report carries just a pointer to the header, so the header holds its own
  // block's handle for the release.
  EXPECT_EQ(user, handles[0]);
  EXPECT_EQ(length, kSysEx.size());
  GlobalHandle inFront = 0;
  // The data pointer starts after the stored handle, so stepping back by its size finds the handle
  // of the data block. With it, both blocks can be released from the header alone. The copy by
  // memcpy needs no particular alignment.
  std::memcpy(&inFront, header->data - sizeof(GlobalHandle), sizeof(GlobalHandle));
  EXPECT_EQ(inFront, handles[1]);
  // The structure is byte-packed like the platform's: read fields by value, never by reference.
  const MidiHeader* next = header->next;
  const std::uint32_t offset = header->offset;
  EXPECT_EQ(next, nullptr);
  EXPECT_EQ(offset, 0u);
  sim.memory.Unlock(handles[0]);
}

TEST_F(SysExTest, AnyStreamIsSentWholeFromItsBeginning) {
  VectorStream other({0xF0, 0x43, 0x10, 0xF7});
  // Position 3 is the last byte; a send from there would carry only 0xF7.
  other.SetPosition(3);
  out->ReceiveLongMsg(nullptr, &other);
  EXPECT_EQ(LastLongMessage(), (std::vector<std::uint8_t>{0xF0, 0x43, 0x10, 0xF7}));
  sim.windows.ProcessMessages();
  EXPECT_EQ(sim.memory.LiveBlocks(), 0u);
}

TEST_F(SysExTest, DeviceResetReturnsHeldMessagesWhichAreThenFreed) {
  sim.midi.holdLongMessages = true;
  out->ReceiveLongMsg(nullptr, &stream);
  // The same stream can be sent again while the first message is still held, because each message
  // has its own copy: two blocks each, four in all.
  out->ReceiveLongMsg(nullptr, &stream);
  EXPECT_EQ(sim.memory.LiveBlocks(), 4u);
  // Deactivating resets the device, which hands back the held messages. The callback window
  // outlives the deactivation and still handles their reports.
  out->SetActive(false);
  sim.windows.ProcessMessages();
  EXPECT_EQ(sim.memory.LiveBlocks(), 0u);
}

TEST_F(SysExTest, ClosingTheDeviceReleasesHeldMessagesEvenIfTheReportsAreLost) {
  sim.midi.holdLongMessages = true;
  out->ReceiveLongMsg(nullptr, &stream);
  form.reset();  // the window that would get the reports goes with the form
  // No messages are processed after the form is gone, so the blocks must have been freed while the
  // device was being closed.
  EXPECT_EQ(sim.memory.LiveBlocks(), 0u);
  EXPECT_EQ(TgMpdMidiOut::PendingSysExCount(), 0u);
  EXPECT_EQ(sim.midi.OpenDevices(), 0);  // closed after the reset, nothing still queued
}

TEST_F(SysExTest, InactiveDrainDropsTheMessageWithoutAllocating) {
  out->SetActive(false);
  EXPECT_NO_THROW(out->ReceiveLongMsg(nullptr, &stream));
  // An inactive drain does not look at the stream, so null passes here, while an active drain
  // raises an error for it.
  EXPECT_NO_THROW(out->ReceiveLongMsg(nullptr, nullptr));
  // The flags log an entry per allocation and keep it after a release, so an empty log proves that
  // nothing was allocated even briefly.
  EXPECT_TRUE(sim.memory.allocFlags.empty());
}

TEST_F(SysExTest, EveryFailingStepReportsItsErrorAndLeavesNothingBehind) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    bool withStream;
    const char* error;
  };
  // The cases follow the order of the steps in sending. A later failure has more to undo: when the
  // data block fails, the header block already exists, and when the send fails, the header is
  // already prepared.
  const Case cases[] = {
      {"no stream", [] {}, false, "SysEx PrepareHeader error."},
      {"header block", [&] { sim.memory.failAllocAt = 1; }, true, "allocGMem error."},
      {"data block", [&] { sim.memory.failAllocAt = 2; }, true, "allocGMem error."},
      {"lock", [&] { sim.memory.failLock = true; }, true, "allocGMem error."},
      {"prepare", [&] { sim.midi.failPrepare = true; }, true, "SysEx PrepareHeader error."},
      {"send", [&] { sim.midi.failLongMsg = true; }, true, "SysEx Out error."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    EXPECT_EQ(ErrorOf([&] { out->ReceiveLongMsg(nullptr, c.withStream ? &stream : nullptr); }),
              c.error);
    EXPECT_EQ(sim.memory.LiveBlocks(), 0u);
    EXPECT_EQ(TgMpdMidiOut::PendingSysExCount(), 0u);
    // Each switch is cleared again, so that the next case meets just its own failure.
    sim.memory.failAllocAt = 0;
    sim.memory.failLock = false;
    sim.midi.failPrepare = false;
    sim.midi.failLongMsg = false;
  }
  // A message that fails does not deactivate the drain or close its device.
  EXPECT_TRUE(out->Active());
}

TEST_F(SysExTest, StrayOrRepeatedCompletionReportsAreIgnored) {
  sim.midi.holdLongMessages = true;
  out->ReceiveLongMsg(nullptr, &stream);
  const platform::WindowHandle window = out->CallbackWindow()->Handle();
  // A header that the drain never sent: its report must free nothing.
  MidiHeader foreign{};
  sim.windows.PostWindowMessage(window, platform::kMmMomDone, 0,
                                reinterpret_cast<std::intptr_t>(&foreign));
  // 0x1234 points to no header at all, so the handler has to match the address against its pending
  // messages before reading through it.
  sim.windows.PostWindowMessage(window, platform::kMmMomDone, 0, 0x1234);
  sim.windows.ProcessMessages();
  // The held message keeps both blocks through the two stray reports, and its own report then
  // still releases them.
  EXPECT_EQ(sim.memory.LiveBlocks(), 2u);
  sim.midi.CompleteLongMessages();
  sim.windows.ProcessMessages();
  EXPECT_EQ(sim.memory.LiveBlocks(), 0u);
}

}  // namespace
