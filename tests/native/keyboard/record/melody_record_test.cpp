// The melody step alone: a track's timed events to the record the keyboard would have made of
// its tune, one note at a time (the rule in midi_file.h). The events are made here, not read.

#include "keyboard/record/melody_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "keyboard/record/record_format.h"

namespace {

using namespace melodan;
using midifile::MelodyBuilder;
using midifile::TimedEvent;
using Lines = std::vector<std::string>;

// Builds short lists of timed events by hand, runs them through MelodyBuilder, and checks the
// TrackRecord that comes out. Build stamps each event with an offset, feeds the builder until it
// refuses, and then asks it to finish, so a failed build still returns its error. The results are
// checked in two ways: against exact expected lines and drop counts, and by PlayOneAtATime, which
// walks the lines as a small state machine and rejects an order that would sound two notes at
// once. The random test adds an independent model of which notes the track holds, and compares the
// onsets returned by PlayOneAtATime with it.
constexpr std::size_t kManyLines = 1000000;

// Events by what they are; channels as people count them (1..16).
TimedEvent Channel(std::int64_t ms, int kind, int channel, int data1, int data2 = 0) {
  TimedEvent e;
  e.ms = ms;
  // The status byte joins the kind in the high four bits with a channel counted from 0 in the low
  // four: 0x90 on channel 10 gives 0x99. A channel outside 1..16 would spill into the kind.
  e.status = static_cast<std::uint8_t>(kind | (channel - 1));
  e.data1 = static_cast<std::uint8_t>(data1);
  e.data2 = static_cast<std::uint8_t>(data2);
  return e;
}
// The default velocity explains the "vel____=100" line in most expected records. Passing 0 would
// make the event a note-off.
TimedEvent On(std::int64_t ms, int channel, int note, int velocity = 100) {
  return Channel(ms, 0x90, channel, note, velocity);
}
// This is a true 0x80 message with a release velocity of 64, and that 64 appears in no expected
// record.
TimedEvent Off(std::int64_t ms, int channel, int note) {
  return Channel(ms, 0x80, channel, note, 64);
}
// The program byte as the file holds it: 0..127.
TimedEvent Program(std::int64_t ms, int channel, int byte) {
  // The number in a program line is one higher than this byte: Program(0, 1, 40) is expected as
  // "program=41".
  return Channel(ms, 0xC0, channel, byte);
}
// The payload stays as TimedEvent leaves it, which is enough here because these tests only need
// the type, for the end of the track or for counting drops.
TimedEvent Meta(std::int64_t ms, int type) {
  TimedEvent e;
  e.ms = ms;
  e.status = 0xFF;
  e.type = static_cast<std::uint8_t>(type);
  return e;
}
// The time matters: a note still held is released at it, and silence before it becomes a closing
// pause.
TimedEvent End(std::int64_t ms) { return Meta(ms, midifile::kEndOfTrackMeta); }
TimedEvent SystemExclusive(std::int64_t ms) {
  TimedEvent e;
  e.ms = ms;
  e.status = 0xF0;
  return e;
}

// Each event at an offset of its own: 100 + its place.
midifile::TrackRecord Build(std::vector<TimedEvent> events, bool percussion = false,
                            std::size_t maxLines = kManyLines) {
  // The percussion flag decides whether channel 10 is left out (false) or is the tune itself
  // (true).
  MelodyBuilder builder(maxLines, percussion);
  for (std::size_t i = 0; i < events.size(); ++i) {
    // The offset replaces whatever the caller set, so the second event is always at 101. The line
    // limit test looks for these numbers in its error messages.
    events[i].offset = 100 + i;
    // Once Take returns false no more events are handed over. Finish is still called below, since
    // the error and the emptied lines are read from its result.
    if (!builder.Take(events[i])) break;
  }
  return builder.Finish();
}

// The lower-case helpers make record lines and the capitalised On and Off make events, so a table
// row reads as events in and lines out.
std::string on(int note) { return record::NoteOnLine(note); }
std::string off(int note) { return record::NoteOffLine(note); }

// What the keyboard's player does with the record, checked line by line: a note-on only when
// nothing sounds, a length only while a note sounds and a note-off of that very note after it,
// settings and pauses only between notes, nothing sounding at the end. Returns each note-on as
// (ms, channel, note).
struct Played {
  std::int64_t ms;
  int channel;
  int note;
};
// The checks are EXPECT rather than ASSERT because ASSERT needs a function returning void. The
// walk therefore goes on after a failure, and one broken line can set off several messages. An
// empty list throws at lines.at(0) instead of reading past the end.
std::vector<Played> PlayOneAtATime(const Lines& lines) {
  std::vector<Played> played;
  EXPECT_EQ(lines.at(0), record::kMagic);
  std::int64_t now = 0;
  // It stays -1 until a channel line is seen, so a note written before any channel line is
  // returned with a channel that no track note can match.
  int channel = -1;
  // This is the number of the note now sounding, or -1 when there is none. Note numbers start at
  // 0, so the two cannot be confused.
  int sounding = -1;
  bool lengthSeen = false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const record::ParsedLine line = record::Parse(lines[i]);
    SCOPED_TRACE("line " + std::to_string(i) + ": " + lines[i]);
    EXPECT_TRUE(line.ok);
    if (line.key == record::kNoteOn) {
      EXPECT_EQ(sounding, -1) << "a note-on while a note sounds";
      // Parse gives only the key and the number. Building the line again from that number also
      // checks the rest of its text.
      EXPECT_EQ(lines[i], record::NoteOnLine(line.value));
      sounding = line.value;
      // Cleared at each note-on, so the length of an earlier note cannot stand in for a missing
      // one.
      lengthSeen = false;
      played.push_back({now, channel, line.value});
    } else if (line.key == record::kNoteOff) {
      EXPECT_EQ(line.value, sounding) << "a note-off of a note that does not sound";
      EXPECT_TRUE(lengthSeen) << "a note-off without its length";
      sounding = -1;
    } else if (line.key == record::kLength) {
      EXPECT_NE(sounding, -1) << "a length while nothing sounds";
      EXPECT_GT(line.value, 0);
      lengthSeen = true;
      // Time moves on here and at a pause only. Several length lines for one note add up, which is
      // how a length too long for one line passes.
      now += line.value;
    } else if (line.key == record::kPause) {
      EXPECT_EQ(sounding, -1) << "a pause while a note sounds";
      EXPECT_GT(line.value, 0);
      now += line.value;
    } else {
      EXPECT_EQ(sounding, -1) << "a setting while a note sounds";
      // A key outside these three fails here, so the builder cannot slip in a line of another
      // kind. Of the settings only the channel is remembered, because Played reports it.
      EXPECT_TRUE(line.key == record::kChannel || line.key == record::kProgram ||
                  line.key == record::kVelocity);
      if (line.key == record::kChannel) channel = line.value;
    }
  }
  EXPECT_EQ(sounding, -1) << "a note still sounds at the end";
  return played;
}

// Two rows show when a lower note follows. In the legato row 71 is struck at 500 under 72, after
// 72 began, so when 72 ends at 600 it sounds for the 400 ms until its own note-off. In the
// accompaniment row 48 was struck before 72, so it does not come back, and 600 to 2000 becomes a
// pause of 1400. The drop list keeps notes cut short apart from notes that never sounded.
TEST(MelodyRecord, OneNoteAtATimeTheHighest) {
  const struct {
    const char* what;
    std::vector<TimedEvent> events;
    Lines lines;
    Lines dropped;
  } cases[] = {
      {"a chord gives its top note, in whichever order its notes come",
       {On(0, 1, 64), On(0, 1, 67), On(0, 1, 60), Off(500, 1, 60), Off(500, 1, 64), Off(500, 1, 67),
        End(500)},
       {"yumekazeoto", "channel=1", "vel____=100", on(67), "timer1_=500", off(67)},
       {"重なって鳴らなかった音符 2 個"}},
      {"a higher note takes over: the note it cuts ends there, and its note-off ends nothing",
       {On(0, 1, 60), On(250, 1, 64), Off(500, 1, 60), Off(750, 1, 64), End(750)},
       {"yumekazeoto", "channel=1", "vel____=100", on(60), "timer1_=250", off(60), on(64),
        "timer1_=500", off(64)},
       {"高い音に途中で切られた音符 1 個"}},
      {"a melody played legato downwards: each lower note follows when the one above it ends",
       {On(0, 1, 72), On(500, 1, 71), Off(600, 1, 72), On(900, 1, 69), Off(1000, 1, 71),
        Off(1400, 1, 69), End(1400)},
       {"yumekazeoto", "channel=1", "vel____=100", on(72), "timer1_=600", off(72), on(71),
        "timer1_=400", off(71), on(69), "timer1_=400", off(69)},
       {}},
      {"a note held from before the one that ends is an accompaniment: a rest follows",
       {On(0, 1, 48), On(100, 1, 72), Off(600, 1, 72), Off(2000, 1, 48), End(2000)},
       {"yumekazeoto", "channel=1", "vel____=100", on(48), "timer1_=100", off(48), on(72),
        "timer1_=500", off(72), "timer2_=1400"},
       {"高い音に途中で切られた音符 1 個"}},
      {"a chord held under a melody: the melody over it, with its rests",
       {On(0, 1, 60), On(0, 1, 64), On(0, 1, 67), On(200, 1, 72), Off(400, 1, 72), On(600, 1, 74),
        Off(800, 1, 74), Off(1000, 1, 60), Off(1000, 1, 64), Off(1000, 1, 67), End(1000)},
       {"yumekazeoto", "channel=1", "vel____=100", on(67), "timer1_=200", off(67), on(72),
        "timer1_=200", off(72), "timer2_=200", on(74), "timer1_=200", off(74), "timer2_=200"},
       {"高い音に途中で切られた音符 1 個", "重なって鳴らなかった音符 2 個"}},
      {"a key struck again while it sounds starts again; its first note-off ends it",
       {On(0, 1, 60), On(300, 1, 60), Off(400, 1, 60), Off(500, 1, 60), End(600)},
       {"yumekazeoto", "channel=1", "vel____=100", on(60), "timer1_=300", off(60), on(60),
        "timer1_=100", off(60), "timer2_=200"},
       {}},
      {"a key released and struck in the same moment: a repeated note, no gap",
       {On(0, 1, 60, 90), Off(300, 1, 60), On(300, 1, 60, 80), Off(600, 1, 60), End(600)},
       {"yumekazeoto", "channel=1", "vel____=90", on(60), "timer1_=300", off(60), "vel____=80",
        on(60), "timer1_=300", off(60)},
       {}},
      {"a note that ends in the moment it begins never sounds",
       {On(0, 1, 72), Off(0, 1, 72), On(0, 1, 60), Off(100, 1, 60), End(100)},
       {"yumekazeoto", "channel=1", "vel____=100", on(60), "timer1_=100", off(60)},
       {"重なって鳴らなかった音符 1 個"}},
      {"a note still held at the end is released there; one struck at the very end never sounds",
       {On(0, 1, 60), On(500, 1, 72), End(500)},
       {"yumekazeoto", "channel=1", "vel____=100", on(60), "timer1_=500", off(60)},
       {"重なって鳴らなかった音符 1 個"}},
      {"a note-off of nothing held ends nothing; a pause runs to the end",
       {Off(0, 1, 60), On(100, 1, 60), Off(200, 1, 60), Off(250, 1, 60), End(1000)},
       {"yumekazeoto", "channel=1", "vel____=100", "timer2_=100", on(60), "timer1_=100", off(60),
        "timer2_=800"},
       {}},
      {"channel 10 is left out of a melody: its notes, programs and controllers alike",
       {Program(0, 10, 0), On(0, 10, 81), On(0, 1, 60), Channel(0, 0xB0, 10, 7, 100),
        Off(50, 10, 81), On(100, 10, 49), Off(200, 1, 60), End(200)},
       {"yumekazeoto", "channel=1", "vel____=100", on(60), "timer1_=200", off(60)},
       {"チャンネル 10（打楽器）のイベント 5 個"}},
      {"the programs of the track: a program line before the next note of their channel",
       {Program(0, 1, 40), On(0, 1, 60), Program(100, 1, 10), Off(200, 1, 60), On(300, 1, 62),
        Program(350, 1, 10), Off(400, 1, 62), Program(400, 2, 5), On(500, 2, 64), Off(600, 2, 64),
        On(700, 1, 65), Off(800, 1, 65), End(800)},
       {"yumekazeoto", "channel=1",   "program=41",  "vel____=100", on(60),        "timer1_=200",
        off(60),       "program=11",  "timer2_=100", on(62),        "timer1_=100", off(62),
        "channel=2",   "program=6",   "timer2_=100", on(64),        "timer1_=100", off(64),
        "channel=1",   "timer2_=100", on(65),        "timer1_=100", off(65)},
       {}},
      {"notes on two channels: the channel line comes between notes, never while one sounds",
       {On(0, 3, 60), On(100, 4, 67), Off(150, 3, 60), Off(300, 4, 67), On(300, 3, 64),
        Off(400, 3, 64), End(400)},
       {"yumekazeoto", "channel=3", "vel____=100", on(60), "timer1_=100", off(60), "channel=4",
        on(67), "timer1_=200", off(67), "channel=3", on(64), "timer1_=100", off(64)},
       {"高い音に途中で切られた音符 1 個"}},
      {"the same note on two channels at once: the first one's",
       {On(0, 4, 60), On(0, 3, 60), Off(500, 3, 60), Off(500, 4, 60), End(500)},
       {"yumekazeoto", "channel=4", "vel____=100", on(60), "timer1_=500", off(60)},
       {"重なって鳴らなかった音符 1 個"}},
      {"what a record cannot hold is counted by kind",
       {Channel(0, 0xB0, 1, 7, 100), Channel(0, 0xE0, 1, 0, 64), Channel(0, 0xA0, 1, 60, 9),
        Channel(0, 0xD0, 1, 9), SystemExclusive(0), On(0, 1, 60), Meta(0, 0x01),
        Meta(0, midifile::kTempoMeta), Off(10, 1, 60), End(10)},
       {"yumekazeoto", "channel=1", "vel____=100", on(60), "timer1_=10", off(60)},
       {"コントロールチェンジ 1 個", "ピッチベンド 1 個", "アフタータッチ 2 個",
        "システムエクスクルーシブ 1 個", "テキストなどのメタイベント 1 個"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const midifile::TrackRecord record = Build(c.events);
    // An error ends the whole test here, so later rows are not tried.
    ASSERT_TRUE(record.error.empty()) << record.error;
    EXPECT_EQ(record.lines, c.lines);
    EXPECT_EQ(record.dropped.Describe(0, 0), c.dropped);
    // The returned notes are not needed. The call makes sure the expected lines themselves obey
    // the playing order.
    PlayOneAtATime(record.lines);
  }
}

// A track of drums only is its rhythm: every hit takes over, lower or higher.
TEST(MelodyRecord, DrumsAloneGiveEveryHitOnChannelTen) {
  // There are no note-offs, so each hit lasts until the next one and the last until the end at
  // 300. In a melody 38 could not cut the higher 42; here it does.
  const midifile::TrackRecord record =
      Build({On(0, 10, 36), On(100, 10, 42), On(200, 10, 38), End(300)}, true);
  EXPECT_EQ(record.lines,
            (Lines{"yumekazeoto", "channel=10", "vel____=100", on(36), "timer1_=100", off(36),
                   on(42), "timer1_=100", off(42), on(38), "timer1_=100", off(38)}));
  PlayOneAtATime(record.lines);
}

// The full record has 10 lines: three of heading and settings, three for the first note, a pause,
// and three for the second note. With a limit of 7 the pause still fits and the note-on after it
// is the line too many.
TEST(MelodyRecord, TooManyLinesFailWithTheOffsetOfTheEventThatPassedThem) {
  const std::vector<TimedEvent> events = {On(0, 1, 60), Off(100, 1, 60), On(200, 1, 62),
                                          Off(300, 1, 62), End(300)};
  // Line 6 is the first note's note-off, written for the event at offset 101.
  const midifile::TrackRecord cut = Build(events, false, 5);
  // A record over the limit comes back empty, not cut at the limit.
  EXPECT_TRUE(cut.lines.empty());
  EXPECT_EQ(cut.error, "演奏記録にすると 5 行を超えます（オフセット 101 のイベントで）");
  // The pause before the second note is written for its note-on at offset 102.
  EXPECT_EQ(Build(events, false, 7).error,
            "演奏記録にすると 7 行を超えます（オフセット 102 のイベントで）");
  // The limit is inclusive: exactly 10 lines pass with a limit of 10.
  EXPECT_EQ(Build(events, false, 10).lines.size(), 10u);
}

// Tracks made at random of the shapes real files have (chords, overlaps, repeated keys, notes
// that never end, drums mixed in, program changes, two channels): every record is playable one
// note at a time, each of its notes is a note that the track holds on that channel at that time,
// and nothing that begins with it is above it.
TEST(MelodyRecord, RandomTracksGiveTheTopNoteOneAtATime) {
  // The seed is fixed and the values are reduced with % instead of a library distribution, whose
  // results may differ between implementations, so a failing round can be repeated.
  std::mt19937 random(20240611);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<TimedEvent> events;
    std::int64_t now = 0;
    const int count = 10 + static_cast<int>(random() % 80);
    for (int i = 0; i < count; ++i) {
      // Two times in three the clock stands still, which makes chords and same-moment releases.
      // Otherwise it moves by 1 ms one time in four, or by 0 to 299 ms.
      if (random() % 3 == 0) now += random() % 4 == 0 ? 1 : random() % 300;
      const int channel = std::vector<int>{1, 2, 10}[random() % 3];
      // Only 20 keys, 55 to 74, so that random note-offs often find a held note and keys are often
      // struck again.
      const int note = 55 + static_cast<int>(random() % 20);
      const int what = static_cast<int>(random() % 10);
      if (what < 5) {
        // The 1 + keeps velocity in 1..127, because a strike of velocity 0 would count as a
        // release.
        events.push_back(On(now, channel, note, 1 + static_cast<int>(random() % 127)));
      } else if (what < 9) {
        events.push_back(Off(now, channel, note));
      } else {
        events.push_back(Program(now, channel, static_cast<int>(random() % 128)));
      }
    }
    // The end may fall in the same millisecond as the last event, which leaves a note struck there
    // with no length.
    events.push_back(End(now + static_cast<std::int64_t>(random() % 200)));

    // The notes of the track: a strike lasts to the first note-off of its key or to its next
    // strike, a strike never ended to the end.
    struct Held {
      std::int64_t begin;
      std::int64_t end;
      int channel;
      int note;
    };
    std::vector<Held> notes;
    // Maps a channel and key to the index of its open strike in notes. Indexes stay valid while
    // that vector grows; pointers into it would not.
    std::map<int, std::size_t> open;
    for (const TimedEvent& e : events) {
      // Index 9 is channel 10, which a melody leaves out, so the model must leave it out too.
      if (!e.IsChannelMessage() || e.ChannelIndex() == 9) continue;
      const int key = e.ChannelIndex() * 128 + e.data1;
      // A new strike of a held key closes the old one just as a note-off does, and the block below
      // then opens the new one at the same time.
      if ((e.IsNoteOn() || e.IsNoteOff()) && open.count(key)) {
        notes[open[key]].end = e.ms;
        open.erase(key);
      }
      if (e.IsNoteOn()) {
        open[key] = notes.size();
        // The end is provisional: the time of the End event, replaced if a release or another
        // strike of the key comes later.
        notes.push_back({e.ms, events.back().ms, e.ChannelIndex() + 1, e.data1});
      }
    }

    const midifile::TrackRecord record = Build(events);
    ASSERT_TRUE(record.error.empty()) << record.error;
    const std::vector<Played> played = PlayOneAtATime(record.lines);
    for (const Played& p : played) {
      EXPECT_NE(p.channel, 10);
      const bool held = std::any_of(notes.begin(), notes.end(), [&](const Held& h) {
        // The onset may be later than the strike, because a lower note can start when the one
        // above it ends. The end is excluded: a note released at 500 may not start at 500.
        return h.channel == p.channel && h.note == p.note && h.begin <= p.ms && p.ms < h.end;
      });
      EXPECT_TRUE(held) << p.note << " on " << p.channel << " at " << p.ms;
      for (const Held& h : notes) {
        if (h.begin == p.ms && h.end > p.ms) {
          // Equality is allowed because the same note can begin on two channels at once, and only
          // one of them sounds.
          EXPECT_LE(h.note, p.note) << "at " << p.ms;
        }
      }
    }
    // And a note that begins above all that sounds is always heard.
    for (const Held& h : notes) {
      // A note released in the moment it was struck never sounds, so nothing is expected of it.
      if (h.end <= h.begin) continue;
      const bool top = std::none_of(notes.begin(), notes.end(), [&](const Held& o) {
        // An equal note on another channel also rules h out, since either of the two may be the
        // one heard. Comparing addresses keeps h from ruling out itself.
        return o.note >= h.note && &o != &h && o.begin <= h.begin && o.end > h.begin;
      });
      if (!top) continue;
      const bool heard = std::any_of(played.begin(), played.end(), [&](const Played& p) {
        // Here the onset must be the strike itself: a note above everything held may not start
        // late.
        return p.ms == h.begin && p.note == h.note && p.channel == h.channel;
      });
      EXPECT_TRUE(heard) << h.note << " on " << h.channel << " at " << h.begin;
    }
    // Stops at the first bad round, so its trace is not buried under hundreds of others.
    if (HasFailure()) break;
  }
}

}  // namespace
