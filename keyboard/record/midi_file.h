#pragma once
// Records as Standard MIDI Files, both ways. Lines are UTF-8 as everywhere in the program; the
// file holds them in Shift-JIS like a record file.
//
// Writing gives a format 0 file of one track at 500 ticks per quarter and 500000 µs per
// quarter, so that one tick is one millisecond. The track is named after line 0 (that marks the
// file as a record), and it sounds as Melodan plays the record: one note at a time, each note
// ended where playback ends it, nothing after a line that stops playback. What the file cannot
// hold as an event (velocity lines, hand-edited texts) travels as text events, so that a record
// comes back line for line.
//
// Reading takes any format 0, 1 or 2 file. A file named like a record gives its lines back; any
// other gives its melody track (see MidiToRecord) played one note at a time, as the keyboard would
// have recorded it. Nothing is thrown: a file that cannot be read gives a one-line message.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace melodan::midifile {

// True when the bytes begin like a Standard MIDI File ("MThd").
bool LooksLikeMidiFile(std::string_view bytes);

// The record's lines (UTF-8, line 0 first) as a Standard MIDI File. Never fails.
std::string RecordToMidi(const std::vector<std::string>& lines);

// A track chunk as the reader saw it, for choosing one.
struct TrackSummary {
  int number = 0;  // 1 for the file's first track chunk
  // Its first track name in UTF-8, or empty: read as UTF-8 where its bytes are well-formed
  // UTF-8 (as most programs write them now), else as Shift-JIS.
  std::string name;
  std::uint16_t channels = 0;  // bit c − 1 for each channel c its notes sound on
  std::uint64_t notes = 0;     // note-ons
  int lowest = -1;             // note range, −1 without notes
  int highest = -1;
  std::uint64_t fromMiddleC = 0;  // note-ons of note 60 and above
  bool ours = false;              // named like a record: a track that RecordToMidi wrote
  bool Percussion() const { return notes > 0 && channels == (1u << 9); }
};

struct MidiReadResult {
  std::vector<std::string> lines;    // UTF-8, line 0 the magic line; empty on failure
  std::string error;                 // empty on success, else one line with the detail
  std::vector<std::string> dropped;  // what the record cannot hold, one entry per kind, for people
  std::vector<TrackSummary> tracks;  // every track chunk, when the file could be read through
  int track = 0;                     // the number of the track taken, 0 on failure
  bool ours = false;                 // the file is a record of ours
  bool ok() const { return error.empty(); }
};
// A record of at most maxLines lines (line 0 included); more is a failure, never a part.
// `track` 0 takes our record's track when the file is ours, otherwise the melody: of the tracks
// with notes that are not all on channel 10 (percussion), the one with the most notes from
// middle C (60) up, then the one with more notes, then the earlier one; a file of percussion
// only gives its first track with notes. A track number (1 for the first chunk) takes that track.
//
// Another program's track becomes what the keyboard would have recorded had its tune been played
// on it, one key at a time: the highest sounding note, decided moment by moment (a millisecond).
//  - A note that begins above the sounding one takes over: the sounding one ends there (its
//    length and note-off lines), then comes the new one's note-on. A note that begins below it,
//    or under the top note of a chord, is not heard then.
//  - When the sounding note ends, the highest of the notes still held that began after it began
//    follows at once (a melody played legato downwards: each note ends after the next begins);
//    notes held from before it began were an accompaniment under it, and the record rests.
//  - A note struck again starts again. A note that ends in the moment it begins never sounds; a
//    note still held when the track ends is released there.
//  - Channel 10 (percussion) is left out altogether, unless every note of the track is on it (a
//    file of percussion only, or such a track asked for): then its rhythm is the record, each
//    hit taking over from the one before whatever its pitch.
//  - Only between notes, never while one sounds: "channel=" when the next note is on another
//    channel, "program=" (1..128) when the file changed that channel's program since the record
//    last set it, "vel____=" when the velocity changes. Controllers, pitch bends, aftertouch,
//    system exclusive and meta events are left out and counted in `dropped`.
MidiReadResult MidiToRecord(std::string_view bytes, std::size_t maxLines, int track = 0);

}  // namespace melodan::midifile
