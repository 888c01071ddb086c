// The note player: one note at a time, a program change on the current channel, and a panic
// on exactly the channels that have sounded.

#include <cstdint>
#include <vector>

#include "tests/native/keyboard/performance/engine_fixture.h"

namespace {

using testing_support::EngineTest;
using Messages = std::vector<std::uint32_t>;

TEST_F(EngineTest, ANewNoteEndsTheSoundingOneAndStopEndsTheLastStarted) {
  notes.Start(60);
  notes.Start(64);
  notes.Stop();
  EXPECT_EQ(receiver->Messages(),
            (Messages{0x00003C9C, 0x00643C9C, 0x00003C9C, 0x0064409C, 0x0000409C}));
  EXPECT_EQ(notes.Note(), 64);
}

// A channel change while a note sounds (the up-down clicked with a key held, a record's
// channel= line between a note and the next): the note still ends where it began.
TEST_F(EngineTest, ANoteEndsOnTheChannelItBeganOn) {
  notes.Start(64);  // channel 13
  receiver->messages.clear();
  notes.SetChannel(14);
  notes.Stop();
  notes.Start(60);  // its note-off of 64 goes to 13 again; 60 sounds on 14
  notes.SetChannel(3);
  notes.Start(62);  // ends 60 on 14
  notes.Stop();
  EXPECT_EQ(receiver->Messages(),
            (Messages{0x0000409C, 0x0000409C, 0x00643C9D, 0x00003C9D, 0x00643E92, 0x00003E92}));
  EXPECT_EQ(notes.Channel(), 3);
}

TEST_F(EngineTest, ProgramChangeAndPanicGoToTheChannelsInUse) {
  notes.ChangeProgram(40);  // violin on channel 13
  notes.SetChannel(2);
  notes.Start(60);
  notes.Stop();
  notes.SetChannel(200);  // a hand-edited record's channel reaches the wire as 16
  notes.ChangeProgram(200);
  EXPECT_EQ(notes.UsedChannels(), (1u << 12) | (1u << 1) | (1u << 15));
  receiver->messages.clear();
  notes.Panic();
  // All Notes Off (123) and All Sound Off (120), channel by channel in order.
  EXPECT_EQ(receiver->Messages(),
            (Messages{0x00007BB1, 0x000078B1, 0x00007BBC, 0x000078BC, 0x00007BBF, 0x000078BF}));
  receiver->messages.clear();
  notes.Panic();  // the channels stay known
  EXPECT_EQ(receiver->messages.size(), 6u);
}

TEST_F(EngineTest, ProgramChangeBytes) {
  notes.ChangeProgram(0);
  notes.ChangeProgram(127);
  EXPECT_EQ(receiver->Messages(), (Messages{0x000000CC, 0x00007FCC}));
}

}  // namespace
