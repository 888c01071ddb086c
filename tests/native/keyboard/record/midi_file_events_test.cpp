// The reading step alone: bytes to a file's tracks of timed events, with what each track holds.
// Nothing is chosen and no record is made here.

#include "keyboard/record/midi_file_events.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/native/keyboard/record/smf_bytes.h"

namespace {

using namespace melodan;
using namespace melodan::smf_bytes;
using midifile::MidiFileTracks;
using midifile::ReadMidiFile;
using midifile::TimedEvent;

// What a test compares of an event.
struct Seen {
  std::int64_t ms;
  int status;
  int data1;
  int data2;
  bool operator==(const Seen&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << "{" << s.ms << " ms, 0x" << std::hex << s.status << std::dec << ", " << s.data1
            << ", " << s.data2 << "}";
}

std::vector<TimedEvent> EventsOf(const MidiFileTracks& file, int track) {
  std::vector<TimedEvent> events;
  midifile::ForEachTimedEvent(file, track, [&](const TimedEvent& e) {
    events.push_back(e);
    return true;
  });
  return events;
}

// The channel messages of a track, timed.
std::vector<Seen> ChannelMessages(const MidiFileTracks& file, int track) {
  std::vector<Seen> seen;
  for (const TimedEvent& e : EventsOf(file, track)) {
    if (e.IsChannelMessage()) seen.push_back({e.ms, e.status, e.data1, e.data2});
  }
  return seen;
}

TEST(MidiFileEvents, RunningStatusGivesEachMessageItsStatusAndData) {
  // 96 ticks a quarter at the default 500000 µs a quarter.
  const std::string file =
      Smf(0, 96,
          {Ev(0, On(0, 60, 100)) + Ev(48, Bytes({60, 0})) +      // running status: a note-off
           Ev(0, Bytes({64, 90})) +                              // and a note-on
           Ev(0, Meta(0x01, "memo")) + Ev(96, Bytes({64, 0})) +  // kept across a meta event
           Ev(0, Bytes({0xC2, 5})) + Ev(0, Bytes({7})) +         // messages of one data byte
           Ev(0, Bytes({0xE1, 0, 64})) + EndOfTrack() +
           Ev(0, Bytes({0xF4}))});  // after End of Track: never read, so no fault
  const MidiFileTracks read = ReadMidiFile(file);
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_EQ(ChannelMessages(read, 1), (std::vector<Seen>{{0, 0x90, 60, 100},
                                                         {250, 0x90, 60, 0},
                                                         {250, 0x90, 64, 90},
                                                         {750, 0x90, 64, 0},
                                                         {750, 0xC2, 5, 0},
                                                         {750, 0xC2, 7, 0},
                                                         {750, 0xE1, 0, 64}}));
  const std::vector<TimedEvent> events = EventsOf(read, 1);
  ASSERT_EQ(events.size(), 9u);
  EXPECT_TRUE(events[0].IsNoteOn());
  EXPECT_TRUE(events[1].IsNoteOff());  // velocity 0
  EXPECT_FALSE(events[1].IsNoteOn());
  EXPECT_TRUE(events[3].IsMeta(0x01));
  EXPECT_EQ(events[3].payload, "memo");
  EXPECT_EQ(events[3].offset, 22u + 4 + 3 + 3);  // the chunk's data begins at 22
  EXPECT_FALSE(events[6].IsNoteOn());            // 0xC2 7: a program, not a note
  EXPECT_TRUE(events.back().IsMeta(midifile::kEndOfTrackMeta));
  EXPECT_EQ(read.tracks[0].events, 9u);
}

// The times of events through the tempo map, exactly and each rounded half up to a millisecond.
TEST(MidiFileEvents, TempoChangesTimeTheEvents) {
  const struct {
    const char* what;
    std::string file;
    int track;
    std::vector<std::int64_t> ms;  // of the track's channel messages
  } cases[] = {
      {"format 1: the conductor's tempo changes time another track",
       Smf(1, 480,
           {Ev(0, TempoMeta(1000000)) + Ev(960, TempoMeta(250000)) + EndOfTrack(),
            Ev(480, On(0, 60, 90)) + Ev(480, Off(0, 60)) + Ev(240, On(0, 62, 90)) +
                Ev(240, Off(0, 62)) + EndOfTrack()}),
       2,
       {1000, 2000, 2125, 2250}},
      {"format 1: a tempo in the note's own track times the others too",
       Smf(1, 480,
           {Ev(480, On(0, 60, 90)) + Ev(480, On(0, 60, 0)) + EndOfTrack(),
            Ev(0, TempoMeta(1000000)) + Ev(480, On(1, 50, 90)) + EndOfTrack()}),
       1,
       {1000, 2000}},
      {"format 2: each pattern keeps its own tempo, changed mid-track",
       Smf(2, 100,
           {Ev(0, TempoMeta(1000000)) + Ev(100, On(0, 60, 90)) + EndOfTrack(),
            Ev(0, TempoMeta(2000000)) + Ev(100, On(0, 70, 90)) + Ev(0, TempoMeta(1000000)) +
                Ev(100, Off(0, 70)) + EndOfTrack()}),
       2,
       {2000, 3000}},
      {"SMPTE 25 frames of 40 ticks: a millisecond a tick, whatever the tempo",
       Smf(0, 0xE728, {Ev(0, TempoMeta(1000000)) + Ev(1234, On(0, 60, 90)) + EndOfTrack()}),
       1,
       {1234}},
      {"SMPTE 29.97 frames of 4 ticks: 11988 ticks are 100 s",
       Smf(0, 0xE304, {Ev(1, On(0, 60, 90)) + Ev(11987, Off(0, 60)) + EndOfTrack()}),
       1,
       {8, 100000}},
      {"2/3 ms a tick: each time rounded from the exact one, never from the last",
       Smf(0, 3,
           {Ev(0, TempoMeta(2000)) + Ev(1, On(0, 60, 90)) + Ev(1, On(0, 60, 0)) +
            Ev(1, On(0, 61, 90)) + Ev(1, On(0, 61, 0)) + Ev(3000, On(0, 62, 90)) + EndOfTrack()}),
       1,
       {1, 1, 2, 3, 2003}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const MidiFileTracks read = ReadMidiFile(c.file);
    ASSERT_TRUE(read.ok()) << read.error;
    std::vector<std::int64_t> ms;
    for (const Seen& s : ChannelMessages(read, c.track)) ms.push_back(s.ms);
    EXPECT_EQ(ms, c.ms);
  }
}

TEST(MidiFileEvents, EachTrackIsSummedUpForChoosing) {
  const std::string sjisPiano = "\x83\x73\x83\x41\x83\x6D";  // ピアノ
  const std::string file =
      Smf(1, 96,
          {Ev(0, Meta(0x03, "conductor")) + Ev(0, TempoMeta(400000)) + EndOfTrack(),
           Ev(0, Meta(0x03, sjisPiano)) + Ev(0, Meta(0x03, "second name")) + Ev(0, On(0, 48, 90)) +
               Ev(0, On(2, 72, 90)) + Ev(10, On(0, 48, 0)) + Ev(0, On(2, 60, 90)) +
               Ev(0, Bytes({0xB0, 7, 100})) + EndOfTrack(),
           Ev(0, On(9, 36, 90)) + Ev(10, Off(9, 36)) + Ev(0, On(9, 42, 90)), "",
           Ev(0, Meta(0x03, "yumekazeoto \x97\xFB\x8F\x4B")) + Ev(0, Bytes({0xC0, 3}))}) +
      Chunk("XFIH", "passed over");
  const MidiFileTracks read = ReadMidiFile(file);
  ASSERT_TRUE(read.ok()) << read.error;
  ASSERT_EQ(read.tracks.size(), 5u);
  struct Expected {
    const char* name;
    std::uint16_t channels;
    std::uint64_t notes;
    int lowest;
    int highest;
    std::uint64_t fromMiddleC;
    bool ours;
    bool percussion;
    bool channelEvents;
  };
  const Expected expected[] = {
      {"conductor", 0, 0, -1, -1, 0, false, false, false},
      {"ピアノ", 0b101, 3, 48, 72, 2, false, false, true},  // a note-off is no note
      {"", 1u << 9, 2, 36, 42, 0, false, true, true},
      {"", 0, 0, -1, -1, 0, false, false, false},
      {"yumekazeoto 練習", 0, 0, -1, -1, 0, true, false, true},
  };
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE("track " + std::to_string(i + 1));
    const midifile::TrackChunk& t = read.tracks[i];
    const Expected& x = expected[i];
    EXPECT_EQ(t.summary.number, static_cast<int>(i + 1));
    EXPECT_EQ(t.summary.name, x.name);
    EXPECT_EQ(t.summary.channels, x.channels);
    EXPECT_EQ(t.summary.notes, x.notes);
    EXPECT_EQ(t.summary.lowest, x.lowest);
    EXPECT_EQ(t.summary.highest, x.highest);
    EXPECT_EQ(t.summary.fromMiddleC, x.fromMiddleC);
    EXPECT_EQ(t.summary.ours, x.ours);
    EXPECT_EQ(t.summary.Percussion(), x.percussion);
    EXPECT_EQ(t.hasChannelEvents, x.channelEvents);
  }
  EXPECT_EQ(read.tracks[1].nameBytes, sjisPiano);  // the first name, as the file holds it
  // Only the tempo map's own track held a tempo, and it times every track.
  ASSERT_EQ(read.tempoMap.size(), 1u);
  EXPECT_EQ(ChannelMessages(read, 2)[2].ms, 42);  // 10 ticks of 400000/96 µs
}

// A file is read through or refused: a fault in any track refuses it all, so that no record is
// ever made from half a file.
TEST(MidiFileEvents, AFaultAnywhereRefusesTheWholeFile) {
  const std::string good = Ev(0, On(0, 60, 100)) + Ev(10, Off(0, 60)) + EndOfTrack();
  const struct {
    const char* what;
    std::string file;
    const char* message;
  } cases[] = {
      {"a broken third track", Smf(1, 96, {good, good, Ev(0, Bytes({0xF9}))}),
       "トラック 3 に不正なステータスバイト 0xF9 があります（オフセット "},
      {"a track cut inside an event", Smf(1, 96, {good, Ev(0, Bytes({0x90, 60}))}),
       "トラック 2 のイベントがチャンクの終わりで切れています"},
      {"a chunk longer than the file", Smf(1, 96, {good}) + "MTrk" + Be(1000, 4),
       "チャンクの長さ 1000 バイトがファイルの終わりを越えています"},
      {"no MThd", "MTrk" + Be(0, 4), "先頭が MThd ではありません"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const MidiFileTracks read = ReadMidiFile(c.file);
    EXPECT_FALSE(read.ok());
    EXPECT_EQ(read.error.rfind(c.message, 0), 0u) << read.error;
    EXPECT_TRUE(read.tracks.empty());
  }
}

TEST(MidiFileEvents, HandingStopsWhenAskedAndOnlyForTracksThereAre) {
  const std::string file = Smf(0, 96, {Ev(0, On(0, 60, 100)) + Ev(10, Off(0, 60)) + EndOfTrack()});
  const MidiFileTracks read = ReadMidiFile(file);  // views the bytes: they stay
  ASSERT_TRUE(read.ok()) << read.error;
  int handed = 0;
  midifile::ForEachTimedEvent(read, 1, [&](const TimedEvent&) { return ++handed < 2; });
  EXPECT_EQ(handed, 2);
  for (int number : {0, 2, -1}) EXPECT_TRUE(EventsOf(read, number).empty()) << number;
}

}  // namespace
