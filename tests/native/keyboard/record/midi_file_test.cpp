// Records as Standard MIDI Files: the writer's bytes, records that come back line for line,
// files that sound as Melodan plays the record, files from elsewhere read one note at a time,
// and files that are refused.

#include "keyboard/record/midi_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "keyboard/record/record_format.h"
#include "tests/native/keyboard/record/smf_bytes.h"
#include "tests/shared/keyboard_records.h"

namespace {

using namespace melodan;
using namespace melodan::smf_bytes;
using midifile::MidiToRecord;
using midifile::RecordToMidi;
using Lines = std::vector<std::string>;

// Checks the conversion between records and MIDI files in both directions with two small models
// that do not use the converter. Listen decodes the bytes of a written file into sounds, and
// Played works out the sounds a record should make. ExpectComesBackAndSoundsTheSame writes a
// record, reads it back line for line, and compares the two models. Files built by hand from bytes
// go the other way: into a record, then out again through the writer to Listen, so that their
// onsets can be checked. The remaining tests cover refusals with their offsets, rounding of times,
// and very long waits.
constexpr std::size_t kManyLines = 1000000;

// --- Reading our own files as another player would ----------------------------------------------

struct Sound {
  std::int64_t start;
  std::int64_t end;  // -1 while it never ends
  int channel;       // 1..16
  int note;
  int velocity;
  // Compares every field, so whole vectors of sounds can be checked with one EXPECT_EQ.
  bool operator==(const Sound&) const = default;
};

// GoogleTest uses this to print sounds in a failed comparison; without it they would show as raw
// bytes.
std::ostream& operator<<(std::ostream& os, const Sound& s) {
  return os << "{" << s.start << ".." << s.end << " ch" << s.channel << " n" << s.note << " v"
            << s.velocity << "}";
}

struct Heard {
  std::vector<Sound> sounds;
  std::int64_t endMs = 0;  // End of Track
  // Holds only events of type 0x01, as raw bytes. The track name is type 0x03 and does not appear
  // here.
  std::vector<std::string> texts;
};

// A plain format 0 reader of the kind any sequencer has: notes sound from their note-on to the
// next note-off (0x8n or velocity 0) of their channel and number. The writer's clock is 1 ms per
// tick, which it checks.
Heard Listen(const std::string& file) {
  Heard heard;
  // Pins format 0, one track and 500 ticks a quarter. With the tempo of 500000 µs checked below, a
  // tick is 1 ms, which is why delta times can be added up as milliseconds.
  EXPECT_EQ(file.substr(0, 14), "MThd" + Be(6, 4) + Be(0, 2) + Be(1, 2) + Be(500, 2));
  EXPECT_EQ(file.substr(14, 4), "MTrk");
  // The length is big-endian. The casts matter because char may be signed, and a byte of 0x80 or
  // more would then spread its sign over the higher bits.
  const std::uint32_t length =
      (static_cast<unsigned char>(file[18]) << 24) | (static_cast<unsigned char>(file[19]) << 16) |
      (static_cast<unsigned char>(file[20]) << 8) | static_cast<unsigned char>(file[21]);
  // The 22 bytes are the 14 of the header and the 8 of the track heading, so the one track must
  // reach exactly to the end of the file.
  EXPECT_EQ(length, file.size() - 22);
  std::size_t p = 22;
  // The at() call throws when the file ends inside an event, so a short file fails the test and is
  // not read past its end.
  auto byte = [&] { return static_cast<unsigned char>(file.at(p++)); };
  // Each byte carries seven bits, and a set high bit means that another follows: 0x81 0x48 is 1 *
  // 128 + 72 = 200.
  auto vlq = [&] {
    std::uint32_t v = 0;
    unsigned char b;
    do {
      b = byte();
      v = (v << 7) | (b & 0x7F);
    } while (b & 0x80);
    return v;
  };
  std::int64_t now = 0;
  // One slot for each channel and note number, holding the index in sounds of the note now open
  // there, or nothing.
  std::vector<std::optional<std::size_t>> open(16 * 128);
  bool tempoSeen = false;
  while (p < file.size()) {
    now += vlq();
    // Running status is not understood here: the reader relies on each event carrying its own
    // status byte.
    const unsigned char status = byte();
    if (status == 0xFF) {
      const unsigned char type = byte();
      const std::string data = file.substr(p, vlq());
      p += data.size();
      if (type == 0x51) {
        tempoSeen = true;
        EXPECT_EQ(data, Be(500000, 3));
      }
      if (type == 0x01) heard.texts.push_back(data);
      if (type == 0x2F) heard.endMs = now;
      continue;
    }
    const int n = byte();
    if ((status & 0xF0) == 0xC0) continue;  // a Program Change: one data byte, no sound
    const int v = byte();
    const int ch = status & 0x0F;
    std::optional<std::size_t>& slot = open[ch * 128 + n];
    const bool noteOn = (status & 0xF0) == 0x90 && v > 0;
    // A new strike of an open key ends the old sound too, so a slot never has to hold two.
    if (slot) {
      heard.sounds[*slot].end = now;
      slot.reset();
    }
    if (noteOn) {
      slot = heard.sounds.size();
      // The end stays -1 unless a later event closes the note, so a note that the writer forgot to
      // end cannot equal what Played gives.
      heard.sounds.push_back({now, -1, ch + 1, n, v});
    }
  }
  EXPECT_TRUE(tempoSeen);
  return heard;
}

// What Melodan sounds when it plays the record (the player on the note creator): a
// note-on line ends the last note started and starts its own on the current channel, a note-off
// line ends the last note started, waits add up, a line that is no number stops playback and
// the note then sounding ends with the record. Properties keep the low 8 bits and reach the
// wire clamped; a velocity of 0 is written as 1.
std::vector<Sound> Played(const Lines& lines, std::int64_t& endMs) {
  std::vector<Sound> sounds;
  std::int64_t now = 0;
  // The values in force until a line sets others. A record that starts with a note and has no
  // settings therefore sounds on channel 13 with velocity 100.
  int channel = 13, velocity = 100;
  int sounding = -1;  // index in sounds
  // Does nothing when no note sounds, so a second note-off for the same note is harmless.
  auto end = [&] {
    if (sounding >= 0) sounds[sounding].end = now;
    sounding = -1;
  };
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const record::ParsedLine line = record::Parse(lines[i]);
    // Playback stops here, and later waits do not count. The call to end() after the loop closes
    // the note still sounding at the time reached so far.
    if (!line.ok) break;
    // Keeps the low 8 bits, also of negative numbers: 300 becomes 44, 261 becomes 5, 256 becomes 0
    // and -1 becomes 255.
    const int byte = line.value & 0xFF;
    if (line.key == record::kPause || line.key == record::kLength) {
      // A negative wait such as -30 adds nothing, so time never runs backwards. Waits use the full
      // number, not the low 8 bits.
      now += std::max(0, line.value);
    } else if (line.key == record::kNoteOn) {
      end();
      sounding = static_cast<int>(sounds.size());
      // The clamps come after the cut to 8 bits: a note of 200 sounds as 127, channel 0 as 1 and
      // channel 17 as 16.
      sounds.push_back(
          {now, -1, std::clamp(channel, 1, 16), std::min(byte, 127), std::clamp(velocity, 1, 127)});
    } else if (line.key == record::kNoteOff) {
      // The number on the line is not looked at: a note-off naming 72 still ends a sounding 60.
      end();
    } else if (line.key == record::kChannel) {
      channel = byte;
    } else if (line.key == record::kVelocity) {
      velocity = byte;
    }
  }
  end();
  endMs = now;
  return sounds;
}

// The ASSERT inside leaves only this helper, not the calling test, so a caller that wants to stop
// has to check HasFailure itself.
void ExpectComesBackAndSoundsTheSame(const Lines& record) {
  const std::string file = RecordToMidi(record);
  const midifile::MidiReadResult back = MidiToRecord(file, kManyLines);
  ASSERT_TRUE(back.ok()) << back.error;
  EXPECT_EQ(back.lines, record);
  // The message is built only when the expectation fails, and then there is a first entry for
  // front() to return.
  EXPECT_TRUE(back.dropped.empty()) << back.dropped.front();
  const Heard heard = Listen(file);
  std::int64_t endMs = 0;
  // Played also sets endMs, so this comparison has to come before the one below.
  EXPECT_EQ(heard.sounds, Played(record, endMs));
  EXPECT_EQ(heard.endMs, endMs);
}

// --- The writer ----------------------------------------------------------------------------------

TEST(MidiFileWriter, WritesHeaderTempoDeltasAndEventsExactly) {
  const Lines record = {
      "yumekazeoto", "mididrv=-1",
      "channel=13",  "vel____=100",
      "timer2_=200", record::NoteOnLine(60),  // pause then note-on
      "timer2_=50",  record::NoteOnLine(64),  // middle press: 60 is cut
      "timer1_=300", record::NoteOffLine(64),
      "timer1_=100", record::NoteOffLine(64),
      "mididrv=2",   "channel=2",
  };
  // Channel 13 is 12 on the wire. The cut of 60 at 250 ms, which no line asks for, is a true 0x8C
  // note-off, while the two note-off lines for 64 are note-ons of velocity 0, so the bytes keep
  // the two cases apart. The second of them has nothing left to end and is written all the same.
  const std::string track =
      Ev(0, Meta(0x03, "yumekazeoto")) + Ev(0, TempoMeta(500000)) +
      Ev(0, Meta(0x01, "mididrv=-1")) + Ev(0, Meta(0x20, Bytes({12}))) +
      Ev(0, Meta(0x01, "vel____=100")) + Ev(200, On(12, 60, 100)) + Ev(50, Bytes({0x8C, 60, 0})) +
      Ev(0, On(12, 64, 100)) +  // the cut, then the new note
      Ev(300, On(12, 64, 0)) + Ev(100, On(12, 64, 0)) + Ev(0, Meta(0x21, Bytes({2}))) +
      Ev(0, Meta(0x20, Bytes({1}))) + EndOfTrack();
  const std::string file = RecordToMidi(record);
  EXPECT_EQ(file, Smf(0, 500, {track}));
  // Spelled out byte by byte, because the comparison above would miss a mistake shared with the
  // Smf helper. 0x01F4 is 500, and 92 is the length of the track data.
  EXPECT_EQ(file.substr(0, 22), Bytes({'M', 'T',  'h',  'd', 0,   0,   0,   6, 0, 0, 0,
                                       1,   0x01, 0xF4, 'M', 'T', 'r', 'k', 0, 0, 0, 92}));
  // The tempo event begins at 37: 22 bytes of headings, then 15 for the name event (its delta,
  // three bytes of heading and 11 characters). 0x07A120 is 500000.
  EXPECT_EQ(file.substr(37, 7), Bytes({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}));
  EXPECT_TRUE(midifile::LooksLikeMidiFile(file));
  // The same record saved as text must not be taken for a MIDI file.
  EXPECT_FALSE(midifile::LooksLikeMidiFile(record::FileFromLines(record)));
}

TEST(MidiFileWriter, KeepsJapaneseTextsInShiftJis) {
  const Lines record = {"yumekazeoto 練習", "メモ：ここから", "vel____=90"};
  const std::string file = RecordToMidi(record);
  const Heard heard = Listen(file);
  EXPECT_NE(file.find("yumekazeoto \x97\xFB\x8F\x4B"), std::string::npos);
  // The texts are in the order of the lines. The first line is missing because it travels as the
  // track name, checked above.
  EXPECT_EQ(heard.texts,
            (Lines{"\x83\x81\x83\x82\x81\x46\x82\xB1\x82\xB1\x82\xA9\x82\xE7", "vel____=90"}));
  // The record comes back in UTF-8, the encoding of the strings in this source.
  EXPECT_EQ(MidiToRecord(file, kManyLines).lines, record);
}

// --- Records made by the keyboard come back line for line ----------------------------------

TEST(MidiFileRoundTrip, KeyboardRecordsComeBackExactly) {
  // These first records are the edge cases: no notes at all, a take that starts with a release, a
  // wait just over a minute, and a note released twice.
  std::vector<Lines> records = {
      {"yumekazeoto"},
      {"yumekazeoto", "mididrv=-1", "channel=13", "vel____=100"},  // a take without notes
      {"yumekazeoto", "mididrv=0", "channel=13", "vel____=100", "mididrv=-1", "channel=13",
       "vel____=100"},  // two takes, no notes
      {"yumekazeoto", "mididrv=1", "channel=16", "vel____=127", "timer1_=60050",
       record::NoteOffLine(60)},  // a take that starts with a release
      {"yumekazeoto", "mididrv=-1", "channel=1", "vel____=50", "timer2_=60050",
       record::NoteOnLine(108), "channel=4", "vel____=51", "timer1_=50", record::NoteOffLine(108),
       "timer1_=50", record::NoteOffLine(108), "timer2_=50", record::NoteOnLine(48)},
  };
  // The seed is fixed so that a failing record number means the same record on the next run.
  fixtures::KeyboardRecords maker(20240611);
  for (int i = 0; i < 300; ++i) records.push_back(maker.Make(10 + i * 7));
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE("record " + std::to_string(i));
    ExpectComesBackAndSoundsTheSame(records[i]);
    // Needed because a failed ASSERT in the helper does not end this loop.
    if (HasFailure()) break;
  }
}

// Lines the keyboard never writes but a user may: the file keeps them as text and still sounds
// as Melodan plays them.
TEST(MidiFileRoundTrip, HandEditedRecordsComeBackAndSoundTheSame) {
  const std::string on60 = record::NoteOnLine(60);
  const std::string off60 = record::NoteOffLine(60);
  // Two rows traced through Played: in the chord, three note-ons without a wait between them cut
  // each other at 100 ms, so 60 and 64 last 0 ms and 67 lasts 1500. In the row of odd settings the
  // first note has channel 0 and velocity 0 and sounds on channel 1 with velocity 1; for the
  // second, channel 17 becomes 16 and velocity 300 becomes 44.
  const struct {
    const char* what;
    Lines lines;
  } cases[] = {
      {"the chord of the help text, without comments",
       {"yumekazeoto", "timer2_=100", "noteon_=00060", "noteon_=00064", "noteon_=00067",
        "timer1_=1500", "noteoff=00060", "noteoff=00064", "noteoff=00067", " timer2_= "}},
      {"numbers the keyboard does not write",
       {"yumekazeoto", "noteon_=60", "timer1_= 100", "noteoff=+60", "timer2_=0", "timer2_=-30",
        "noteon_=300", "timer1_=00100", "noteoff=-1", "noteon_=00200", "timer2_=99999",
        "noteoff=00127"}},
      {"settings out of range or odd",
       {"yumekazeoto", "channel=0", "vel____=0", "timer2_=10", on60, "channel=17", "vel____=300",
        "timer2_=10", on60, "channel= 5", "vel____=256", "timer2_=10", on60, "channel=261",
        "mididrv=200", "mididrv=-1", "mididrv=00003", "mididrv=127"}},
      {"a note-off naming another note on another channel",
       {"yumekazeoto", "timer2_=100", on60, "channel=2", "timer1_=100", record::NoteOffLine(72),
        "timer2_=100", on60}},
      {"waits that lead to no note, and a final pause",
       {"yumekazeoto", "timer2_=100", "timer2_=200", on60, "timer1_=300", "vel____=90",
        "timer1_=40", off60, "timer2_=400", "timer1_=500"}},
      {"a final pause after a sounding note", {"yumekazeoto", "timer2_=100", on60, "timer2_=700"}},
      {"an empty line stops playback; what follows stays text",
       {"yumekazeoto", "timer2_=100", on60, "timer1_=100", "", "timer2_=100", on60, "timer1_=300",
        off60}},
      {"a line that is no number, then notes",
       {"yumekazeoto", "timer2_=100", on60, "timer1_=200", "noteoff=abc", "timer2_=50",
        record::NoteOnLine(62)}},
      {"unknown keys, other comments on note lines, and a comment (which stops playback)",
       {"yumekazeoto", "tempo__=120", "timer2_=100", "noteon_=00060 . ソ", "timer1_=100",
        "noteoff=00060 終", "noteon_=00005", record::NoteOnLine(5), record::NoteOffLine(0),
        "# 練習 1", "timer2_=100", on60}},
      {"a velocity and a channel between a wait and its note",
       {"yumekazeoto", "timer2_=100", "vel____=70", "channel=3", on60, "timer1_=100", "channel=4",
        off60}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The lines after the one that stops playback must come back as well, although they make no
    // sound.
    ExpectComesBackAndSoundsTheSame(c.lines);
  }
}

// A program line travels as its text and as the Program Change it sends, on the channel in force.
TEST(MidiFileRoundTrip, ProgramLinesComeBackAndAreProgramChanges) {
  const Lines lines = {
      "yumekazeoto", "mididrv=0",   "channel=13",           "vel____=100",
      "program=41",  "timer2_=100", record::NoteOnLine(60), "channel=2",
      "program=128", "program=0",   "timer1_=100",          record::NoteOffLine(60)};
  ExpectComesBackAndSoundsTheSame(lines);
  const std::string file = RecordToMidi(lines);
  // The text event (10 characters) is followed at once by its Program Change: 0xCC is channel 13,
  // and 41 goes out as 40 because record programs count from 1.
  EXPECT_NE(file.find(Bytes({0xFF, 0x01, 10}) + "program=41" + Bytes({0x00, 0xCC, 40})),
            std::string::npos);
  // The channel line before it has changed the channel to 2, so the status is 0xC1, and 128 goes
  // out as 127.
  EXPECT_NE(file.find(Bytes({0x00, 0xC1, 127})), std::string::npos);
  // Program 0 has no lower value to go to and is sent as 0.
  EXPECT_NE(file.find(Bytes({0x00, 0xC1, 0})), std::string::npos);
  // Without a program line the file is what it always was: no Program Change at all.
  const std::string plain = RecordToMidi({"yumekazeoto", "timer2_=100", record::NoteOnLine(60)});
  // 0xCC is a Program Change on channel 13, the channel in force when no line names one, and none
  // of the other bytes in this short file has that value.
  EXPECT_EQ(plain.find('\xCC'), std::string::npos);
}

// --- Files from elsewhere
// --------------------------------------------------------------------------

struct Onset {
  std::int64_t ms;
  int note;
  bool operator==(const Onset&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Onset& o) { return os << o.note << "@" << o.ms; }

// Leaves out ends, channels and velocities, because the tables below list only when each note
// starts.
std::vector<Onset> Onsets(const std::vector<Sound>& sounds) {
  std::vector<Onset> onsets;
  for (const Sound& s : sounds) onsets.push_back({s.start, s.note});
  return onsets;
}

TEST(MidiFileReader, ReadsOtherFilesOneNoteAtATime) {
  const std::string on60 = record::NoteOnLine(60);
  const std::string on64 = record::NoteOnLine(64);
  // Times are rounded from the start of the track, not from the last event. In the running status
  // row the last note ends at tick 240, 1250 ms, and the track at tick 346, 1802.08 ms, so the
  // closing pause is 552. In the row of the split wait, 251658 ms becomes 99999 + 99999 + 51660,
  // because a wait line holds at most five digits.
  const struct {
    const char* what;
    std::string file;
    Lines lines;                // expected record; empty: not compared
    Lines dropped;              // expected summary
    std::vector<Onset> onsets;  // of every note, as the file times them
  } cases[] = {
      {"overlapping notes: the later, higher one cuts the earlier, which ends there",
       Smf(0, 480,
           {Ev(0, On(0, 60, 90)) + Ev(240, On(0, 64, 90)) + Ev(240, Off(0, 60)) +
            Ev(240, Off(0, 64)) + EndOfTrack()}),
       {"yumekazeoto", "channel=1", "vel____=90", on60, "timer1_=250", record::NoteOffLine(60),
        on64, "timer1_=500", record::NoteOffLine(64)},
       {"高い音に途中で切られた音符 1 個"},
       {{0, 60}, {250, 64}}},
      {"running status, note-offs as velocity 0, a final pause; a note-off of nothing held ends "
       "nothing",
       Smf(0, 96,
           {Ev(96, On(1, 60, 64)) + Ev(48, Bytes({60, 0})) + Ev(0, Bytes({64, 100})) +
            Ev(96, Bytes({64, 0})) + Ev(10, Bytes({64, 0})) + EndOfTrack(96)}),
       {"yumekazeoto", "channel=2", "vel____=64", "timer2_=500", on60, "timer1_=250",
        record::NoteOffLine(60), "vel____=100", on64, "timer1_=500", record::NoteOffLine(64),
        "timer2_=552"},
       {},
       {{500, 60}, {750, 64}}},
      {"a tempo change mid-file",
       Smf(0, 96,
           {Ev(0, On(0, 60, 100)) + Ev(96, TempoMeta(250000)) + Ev(0, Off(0, 60)) +
            Ev(96, On(0, 62, 100)) + Ev(96, Off(0, 62)) + EndOfTrack()}),
       {"yumekazeoto", "channel=1", "vel____=100", on60, "timer1_=500", record::NoteOffLine(60),
        "timer2_=250", record::NoteOnLine(62), "timer1_=250", record::NoteOffLine(62)},
       {},
       {{0, 60}, {750, 62}}},
      {"SMPTE division, 25 frames of 40 ticks: a tick is a millisecond; tempo has no say",
       Smf(0, 0xE728,
           {Ev(0, TempoMeta(1000000)) + Ev(1234, On(9, 36, 127)) + Ev(100, Off(9, 36)) +
            EndOfTrack()}),
       {"yumekazeoto", "channel=10", "vel____=127", "timer2_=1234", record::NoteOnLine(36),
        "timer1_=100", record::NoteOffLine(36)},
       {},
       {{1234, 36}}},
      {"SMPTE 29.97 frames of 4 ticks, rounded without drift",
       Smf(0, 0xE304,
           {Ev(0, On(0, 60, 1)) + Ev(1, Off(0, 60)) + Ev(11987, On(0, 61, 1)) + EndOfTrack(1)}),
       {"yumekazeoto", "channel=1", "vel____=1", on60, "timer1_=8", record::NoteOffLine(60),
        "timer2_=99992", record::NoteOnLine(61),  // 11988 ticks are 100 s exactly
        "timer1_=8", record::NoteOffLine(61)},    // released where the track ends
       {},
       {{0, 60}, {100000, 61}}},
      {"format 1: the conductor's tempo map times the first track with notes; its program "
       "change is a program line before the note",
       Smf(1, 480,
           {Ev(0, Meta(0x03, "conductor")) + Ev(0, TempoMeta(1000000)) +
                Ev(0, Meta(0x58, Bytes({4, 2, 24, 8}))) + Ev(960, TempoMeta(250000)) + EndOfTrack(),
            Ev(0, Meta(0x03, "piano")) + Ev(0, Bytes({0xC0, 5})) + Ev(0, Bytes({0xB0, 7, 100})) +
                Ev(480, On(0, 60, 80)) + Ev(0, Bytes({0xB0, 64, 127})) +
                Ev(0, Bytes({0xE0, 0, 64})) + Ev(480, On(0, 60, 0)) + Ev(480, On(0, 64, 80)) +
                Ev(0, Bytes({0xF0, 3, 0x7E, 0x7F, 0xF7})) + Ev(0, Bytes({0xD0, 5})) +
                Ev(480, On(0, 64, 0)) + EndOfTrack(),
            Ev(0, On(1, 40, 80)) + Ev(480, On(1, 40, 0)) + EndOfTrack()}),
       {"yumekazeoto", "channel=1", "program=6", "vel____=80", "timer2_=1000", on60, "timer1_=1000",
        record::NoteOffLine(60), "timer2_=250", on64, "timer1_=250", record::NoteOffLine(64)},
       {"ほかのトラック 1 個（音符 1 個）", "コントロールチェンジ 2 個", "ピッチベンド 1 個",
        "アフタータッチ 1 個", "システムエクスクルーシブ 1 個", "テキストなどのメタイベント 1 個"},
       {{1000, 60}, {2250, 64}}},
      {"format 2: each pattern keeps its own tempo; text events are dropped",
       Smf(2, 100,
           {Ev(0, TempoMeta(1000000)) + Ev(0, Meta(0x01, "memo")) + Ev(100, On(0, 60, 100)) +
                Ev(100, Off(0, 60)) + EndOfTrack(),
            Ev(0, TempoMeta(2000000)) + Ev(100, On(0, 70, 100)) + EndOfTrack()}),
       {"yumekazeoto", "channel=1", "vel____=100", "timer2_=1000", on60, "timer1_=1000",
        record::NoteOffLine(60)},
       {"ほかのトラック 1 個（音符 1 個）", "テキストなどのメタイベント 1 個"},
       {{1000, 60}}},
      {"zero-length and unknown chunks are passed over; channel and velocity follow the notes; "
       "a note that ends as it begins never sounds",
       Smf(1, 500,
           {"", Ev(0, On(2, 59, 70)) + Ev(0, Off(2, 59)) + Ev(0, On(2, 60, 70)) +
                    Ev(100, Off(2, 60)) + Ev(0, On(2, 62, 70)) + Ev(100, Off(2, 62)) +
                    Ev(0, On(3, 64, 70)) + Ev(100, Off(3, 64)) + Ev(0, On(3, 65, 71)) +
                    Ev(100, Off(3, 65))}) +
           Chunk("XFIH", "whatever"),
       {"yumekazeoto", "channel=3", "vel____=70", on60, "timer1_=100", record::NoteOffLine(60),
        record::NoteOnLine(62), "timer1_=100", record::NoteOffLine(62), "channel=4", on64,
        "timer1_=100", record::NoteOffLine(64), "vel____=71", record::NoteOnLine(65), "timer1_=100",
        record::NoteOffLine(65)},
       {"重なって鳴らなかった音符 1 個"},
       {{0, 60}, {100, 62}, {200, 64}, {300, 65}}},
      {"a wait beyond five digits is split",
       Smf(0, 1,
           {Ev(0, TempoMeta(0xFFFFFF)) + Ev(15, On(0, 60, 100)) + Ev(1, Off(0, 60)) +
            EndOfTrack()}),
       {"yumekazeoto", "channel=1", "vel____=100", "timer2_=99999", "timer2_=99999",
        "timer2_=51660", record::NoteOnLine(60),  // 15 * 16.777215 s
        "timer1_=16777", record::NoteOffLine(60)},
       {},
       {{251658, 60}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const midifile::MidiReadResult read = MidiToRecord(c.file, kManyLines);
    // Stops at the first row that is refused, since there would be no lines to compare.
    ASSERT_TRUE(read.ok()) << read.error;
    if (!c.lines.empty()) {
      EXPECT_EQ(read.lines, c.lines);
    }
    EXPECT_EQ(read.dropped, c.dropped);
    // And on to a file of ours: the notes keep their order and their onsets.
    EXPECT_EQ(Onsets(Listen(RecordToMidi(read.lines)).sounds), c.onsets);
  }
}

// Channel 10 stays out of a melody, even in the track that mixes it in; a track of drums alone,
// asked for by number, gives its hits on channel 10.
TEST(MidiFileReader, DrumsStayOutOfAMelodyButADrumTrackIsItsHits) {
  // The first track strikes 81 on channel 10 together with 60 on channel 1. If drums counted, 81
  // would be the top note and 60 would not sound until later, if at all.
  const std::string file =
      Smf(1, 500,
          {Ev(0, Bytes({0xC9, 0})) + Ev(0, On(9, 81, 100)) + Ev(0, On(0, 60, 90)) +
               Ev(100, Off(9, 81)) + Ev(100, Off(0, 60)) + EndOfTrack(),
           Ev(0, On(9, 36, 100)) + Ev(100, On(9, 42, 100)) + Ev(100, Off(9, 42)) + EndOfTrack()});
  // With no track number given, the reader chooses one itself.
  const midifile::MidiReadResult melody = MidiToRecord(file, kManyLines);
  ASSERT_TRUE(melody.ok()) << melody.error;
  EXPECT_EQ(melody.track, 1);
  EXPECT_EQ(melody.lines, (Lines{"yumekazeoto", "channel=1", "vel____=90", record::NoteOnLine(60),
                                 "timer1_=200", record::NoteOffLine(60)}));
  // Searches the list and does not compare all of it, so other entries may stand beside this one.
  // The three events are the program change, the strike and the release on channel 10.
  EXPECT_NE(std::find(melody.dropped.begin(), melody.dropped.end(),
                      "チャンネル 10（打楽器）のイベント 3 個"),
            melody.dropped.end());
  // The track number counts from 1. Asking for the track by number is what brings its channel 10
  // notes into the record.
  const midifile::MidiReadResult drums = MidiToRecord(file, kManyLines, 2);
  ASSERT_TRUE(drums.ok()) << drums.error;
  // The hit on 36 has no note-off and lasts until 42 is struck at 100 ms.
  EXPECT_EQ(drums.lines, (Lines{"yumekazeoto", "channel=10", "vel____=100", record::NoteOnLine(36),
                                "timer1_=100", record::NoteOffLine(36), record::NoteOnLine(42),
                                "timer1_=100", record::NoteOffLine(42)}));
}

// Per-delta rounding would drift by a third of a millisecond a tick.
// Track names are shown in UTF-8 whichever way they were written: "Spår 1" in UTF-8 is not
// read as Shift-JIS ("Sp蚌 1"), a Shift-JIS name still is.
TEST(MidiFileReader, TrackNamesAreUtf8WhereTheirBytesAreAndShiftJisOtherwise) {
  const std::string sjisPiano = "\x83\x73\x83\x41\x83\x6D";  // ピアノ
  struct Case {
    std::string bytes;
    std::string shown;
  };
  for (const Case& c : {Case{"Sp\xC3\xA5r 1", "Spår 1"}, Case{sjisPiano, "ピアノ"},
                        Case{"piano", "piano"}, Case{"\xE3\x83\x94\xE3\x82\xA2", "ピア"}}) {
    SCOPED_TRACE(c.shown);
    // The track needs a note because a file without notes is refused.
    const std::string file = Smf(
        1, 96,
        {Ev(0, Meta(0x03, c.bytes)) + Ev(0, On(0, 60, 100)) + Ev(96, On(0, 60, 0)) + EndOfTrack()});
    const midifile::MidiReadResult read = MidiToRecord(file, kManyLines);
    // Guards the index below: a refused file might have no tracks to look at.
    ASSERT_EQ(read.tracks.size(), 1u) << read.error;
    EXPECT_EQ(read.tracks[0].name, c.shown);
  }
}

TEST(MidiFileReader, RoundsEachEventTimeSoWaitsNeverDrift) {
  std::string track = Ev(0, TempoMeta(2000));  // 3 ticks a quarter: 2/3 ms a tick
  // A note every fourth tick, released two ticks later: no note rounds to no length.
  for (int i = 0; i < 3000; ++i) {
    // Each note takes 4 ticks, so note i starts at tick 4 * i, which is i * 8/3 ms. The first
    // delta is 0 to put the first note at the very start.
    track += Ev(i == 0 ? 0 : 2, On(0, 60 + i % 2, 100)) + Ev(2, Off(0, 60 + i % 2));
  }
  const midifile::MidiReadResult read = MidiToRecord(Smf(0, 3, {track + EndOfTrack()}), kManyLines);
  ASSERT_TRUE(read.ok()) << read.error;
  const std::vector<Sound> sounds = Listen(RecordToMidi(read.lines)).sounds;
  // Has to hold before the loop indexes into sounds.
  ASSERT_EQ(sounds.size(), 3000u);
  // Steps of 7 still meet all three remainders of i * 8 divided by 3, and they reach note 2996,
  // where any drift would have grown largest.
  for (int i = 0; i < 3000; i += 7) {
    // Adding 1 before the whole-number division rounds to the nearest: for i = 7 the exact time is
    // 18.67 ms, and 57 / 3 is 19. For i = 14 it is 37.33 ms, and 113 / 3 gives 37.
    EXPECT_EQ(sounds[i].start, (i * 8 + 1) / 3) << i;  // i * 8/3 ms, rounded
  }
}

TEST(MidiFileReader, RefusesBrokenFilesWithTheOffset) {
  const std::string header = "MThd" + Be(6, 4) + Be(0, 2) + Be(1, 2) + Be(96, 2);
  // Eight bytes without an End of Track. Track data begins at offset 22, so whatever a row adds
  // after this note begins at offset 30, and its status byte, after a delta of one byte, is at 31.
  const std::string note = Ev(0, On(0, 60, 100)) + Ev(10, Off(0, 60));
  const struct {
    const char* what;
    std::string file;
    // Only a part of the error has to match, so some rows leave out the offset.
    const char* message;
  } cases[] = {
      {"no MThd", "RIFF" + Be(4, 4) + "RMID", "先頭が MThd ではありません"},
      {"header cut short", header.substr(0, 12),
       "ヘッダーが途中で切れています（ファイルは 12 バイト）"},
      {"header length too small", "MThd" + Be(4, 4) + Be(0, 2) + Be(1, 2) + Be(96, 2),
       "ヘッダーの長さ 4 バイトは不正です"},
      {"header length past the end", "MThd" + Be(600, 4) + Be(0, 2) + Be(1, 2) + Be(96, 2),
       "ヘッダーの長さ 600 バイトは不正です"},
      {"format 3", Smf(3, 96, {note}), "形式 3 には対応していません"},
      {"no ticks per quarter", Smf(0, 0, {note}), "四分音符あたりのティック数が 0 です"},
      {"SMPTE frames not a rate", Smf(0, 0xE928, {note}), "SMPTE のフレーム数 23 は不正です"},
      {"no tracks", header, "トラックがありません"},
      {"only empty tracks", Smf(1, 96, {"", ""}), "音符がありません"},
      {"truncated chunk header", Smf(0, 96, {note}) + "MTr",
       "チャンクの見出しが途中で切れています（オフセット 30）"},
      {"track length past the end", header + "MTrk" + Be(100, 4) + note,
       "チャンクの長さ 100 バイトがファイルの終わりを越えています（オフセット 14）"},
      {"event cut by the chunk's end", Smf(0, 96, {note + Ev(0, Bytes({0x90, 60}))}),
       "トラック 1 のイベントがチャンクの終わりで切れています（オフセット 30）"},
      {"meta event longer than its chunk", Smf(0, 96, {Ev(0, Bytes({0xFF, 0x01, 20})) + "abc"}),
       "トラック 1 のイベントがチャンクの終わりで切れています（オフセット 22）"},
      {"delta time of five bytes", Smf(0, 96, {note + Bytes({0x81, 0x80, 0x80, 0x80, 0x00})}),
       "トラック 1 の可変長数値が 4 バイトを超えています（オフセット 30）"},
      {"delta time cut by the chunk's end", Smf(0, 96, {note + Bytes({0x81})}),
       "トラック 1 の可変長数値がチャンクの終わりで切れています（オフセット 30）"},
      {"running status with no status", Smf(0, 96, {Ev(0, Bytes({60, 100}))}),
       "トラック 1 のデータバイトの前にステータスがありません（オフセット 23）"},
      {"a status byte where data belongs", Smf(0, 96, {Ev(0, Bytes({0x90, 60, 0x90}))}),
       "トラック 1 のデータバイト 0x90 は不正です（オフセット 25）"},
      {"a status no file may hold", Smf(0, 96, {note + Ev(0, Bytes({0xF4}))}),
       "トラック 1 に不正なステータスバイト 0xF4 があります（オフセット 31）"},
      {"a broken second track", Smf(1, 96, {note, Ev(0, Bytes({0xF9}))}),
       "トラック 2 に不正なステータスバイト 0xF9 があります"},
      {"too many lines", Smf(0, 96, {note + note + note}), "演奏記録にすると 8 行を超えます"},
      {"a wait too long for the lines left",
       Smf(0, 1,
           {Ev(0, TempoMeta(0xFFFFFF)) + Ev(0x0FFFFFFF, On(0, 60, 100)) +
            Ev(0x0FFFFFFF, On(0, 61, 100))}),
       "演奏記録にすると 8 行を超えます（オフセット 29 のイベントで）"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The limit of 8 lines is there for the last two rows. One note needs six lines with the
    // heading and settings, and a second adds three more, so three notes cannot fit. In the last
    // row the first wait alone is over the limit, and the error names the note-on at offset 29,
    // right after the 7 bytes of the tempo event.
    const midifile::MidiReadResult read = MidiToRecord(c.file, 8);
    EXPECT_FALSE(read.ok());
    EXPECT_NE(read.error.find(c.message), std::string::npos) << read.error;
    // The message has to be a single line.
    EXPECT_EQ(read.error.find('\n'), std::string::npos);
    // A refused file gives no lines at all, not even those made before the fault.
    EXPECT_TRUE(read.lines.empty());
  }
}

// Hours of delta time in a small file: the work follows the file and the lines, not the time.
TEST(MidiFileReader, HugeDeltaTimesCostNoTime) {
  // The longest tempo that three bytes hold, about 16.78 s a quarter. With one tick a quarter,
  // each tick lasts that long.
  std::string track = Ev(0, TempoMeta(0xFFFFFF));
  // 0x0FFFFFFF is the largest delta that four bytes of seven bits can hold. Each one stands for
  // about 4.5 * 10^12 ms here.
  for (int i = 0; i < 20000; ++i) track += Ev(0x0FFFFFFF, On(0, 60, 100));
  const std::string file = Smf(0, 1, {track + EndOfTrack(0x0FFFFFFF)});
  // The steady clock is not moved by changes to the system time, so the measured span is real.
  const auto start = std::chrono::steady_clock::now();
  const midifile::MidiReadResult read = MidiToRecord(file, kManyLines);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_FALSE(read.ok());
  // The first wait alone would need about 45 million lines of at most 99999 ms, so the limit has
  // to stop the work inside a single wait.
  EXPECT_NE(read.error.find("1000000 行を超えます"), std::string::npos) << read.error;

  // Within the limit, the split waits add up to the time exactly: 2^28 - 1 ticks of 1/96
  // quarter at 500000 µs a quarter are 1398101.328125 s.
  const midifile::MidiReadResult split = MidiToRecord(
      Smf(0, 96, {Ev(0x0FFFFFFF, On(0, 60, 100)) + Ev(96, Off(0, 60)) + EndOfTrack()}), kManyLines);
  // Without this a refusal would only show up as a wrong total below.
  ASSERT_TRUE(split.ok()) << split.error;
  std::int64_t total = 0;
  for (const std::string& line : split.lines) {
    const record::ParsedLine parsed = record::Parse(line);
    // Only pauses are added. The 500 ms that the note lasts is a length line and would spoil the
    // total.
    if (parsed.key == record::kPause) total += parsed.value;
  }
  // The exact time ends in .125 ms, which rounds down. The sum is 13981 full lines of 99999 and
  // one of 15309.
  EXPECT_EQ(total, 1398101328);
  // The 3 are the heading, the channel and the velocity; the 13982 are the pause lines; the 1 is
  // the note-on.
  EXPECT_EQ(split.lines.size(), 3 + 13982u + 1 + 2);  // and the note's length and note-off
}

}  // namespace
