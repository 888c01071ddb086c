// The note creator: defaults and the exact bytes of its note-on and note-off messages.

#include "tests/native/keyboard/midipipe/pipe_fixture.h"

namespace {

using midipipe::TgMpCreateNote;
using testing_support::Bytes;
using testing_support::PipeTest;
using testing_support::RecordingReceiver;

class NoteCreatorTest : public PipeTest {
 protected:
  NoteCreatorTest() { note->SetReceiver(sink); }
  TgMpCreateNote* note = Make<TgMpCreateNote>("gMpCreateNote1");
  RecordingReceiver* sink = Make<RecordingReceiver>("sink");
};

TEST_F(NoteCreatorTest, DefaultsSendMiddleCAtVelocity100OnChannel1) {
  EXPECT_EQ(note->Ch(), 1);
  EXPECT_EQ(note->NN(), 60);
  EXPECT_EQ(note->Vel(), 100);
  note->NoteOn();
  EXPECT_EQ(Bytes(sink->lastMsg), (std::array<int, 4>{0x90, 0x3C, 0x64, 0}));
}

TEST_F(NoteCreatorTest, MessagesAreByteExact) {
  struct Case {
    int ch, nn, vel;
    bool on;
    std::array<int, 4> bytes;
  };
  const Case cases[] = {
      {16, 127, 100, false, {0x9F, 0x7F, 0x00, 0}},  // note-off is a note-on with velocity 0
      {13, 72, 50, true, {0x9C, 0x48, 0x32, 0}},
      {1, 0, 1, true, {0x90, 0x00, 0x01, 0}},
      {1, 48, 127, false, {0x90, 0x30, 0x00, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ch " << c.ch << " nn " << c.nn << " on " << c.on);
    note->SetCh(static_cast<std::uint8_t>(c.ch));
    note->SetNN(static_cast<std::uint8_t>(c.nn));
    note->SetVel(static_cast<std::uint8_t>(c.vel));
    c.on ? note->NoteOn() : note->NoteOff();
    EXPECT_EQ(Bytes(sink->lastMsg), c.bytes);
  }
}

TEST_F(NoteCreatorTest, NoteOffUsesTheChannelAndNoteHeldAtTheTimeOfTheCall) {
  note->SetNN(64);
  note->NoteOn();
  note->SetCh(2);
  note->NoteOff();
  EXPECT_EQ(Bytes(sink->lastMsg), (std::array<int, 4>{0x91, 64, 0, 0}));
}

TEST_F(NoteCreatorTest, TriggerIsNoteOn) {
  note->SetNN(61);
  note->Trigger();
  EXPECT_EQ(Bytes(sink->lastMsg), (std::array<int, 4>{0x90, 61, 0x64, 0}));
  EXPECT_EQ(sink->received, 1);
}

// The properties take any byte (a record line sets them unchecked) and keep it; what goes on
// the wire is still a note-on of one of the 16 channels with 7-bit data bytes.
TEST_F(NoteCreatorTest, OutOfRangeValuesAreStoredButNeverReachTheWire) {
  struct Case {
    int ch, nn, vel;
    bool on;
    std::array<int, 4> bytes;
  };
  const Case cases[] = {
      {20, 60, 100, true, {0x9F, 60, 100, 0}},  // "channel=20": was status 0xA3
      {0, 60, 100, true, {0x90, 60, 100, 0}},   // was 0x8F, a note-off of channel 16
      {255, 60, 100, false, {0x9F, 60, 0, 0}},
      {1, 200, 100, true, {0x90, 127, 100, 0}},  // "noteon_=00200"
      {1, 176, 44, true, {0x90, 127, 44, 0}},    // the low byte of 300 is 44: in range
      {1, 60, 200, true, {0x90, 60, 127, 0}},
      {1, 128, 128, false, {0x90, 127, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ch " << c.ch << " nn " << c.nn << " vel " << c.vel);
    note->SetCh(static_cast<std::uint8_t>(c.ch));
    note->SetNN(static_cast<std::uint8_t>(c.nn));
    note->SetVel(static_cast<std::uint8_t>(c.vel));
    c.on ? note->NoteOn() : note->NoteOff();
    EXPECT_EQ(Bytes(sink->lastMsg), c.bytes);
    EXPECT_EQ(note->Ch(), c.ch);
    EXPECT_EQ(note->NN(), c.nn);
  }
}

TEST_F(NoteCreatorTest, WithoutAReceiverNotesAreDropped) {
  note->SetReceiver(nullptr);
  EXPECT_NO_THROW(note->NoteOn());
  EXPECT_NO_THROW(note->NoteOff());
  EXPECT_EQ(sink->received, 0);
}

}  // namespace
