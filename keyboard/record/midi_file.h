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
// other gives the first track with notes played one at a time, as the keyboard would have
// recorded it. Nothing is thrown: a file that cannot be read gives a one-line message.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace melodan::midifile {

// True when the bytes begin like a Standard MIDI File ("MThd").
bool LooksLikeMidiFile(std::string_view bytes);

// The record's lines (UTF-8, line 0 first) as a Standard MIDI File. Never fails.
std::string RecordToMidi(const std::vector<std::string>& lines);

struct MidiReadResult {
  std::vector<std::string> lines;    // UTF-8, line 0 the magic line; empty on failure
  std::string error;                 // empty on success, else one line with the detail
  std::vector<std::string> dropped;  // what the record cannot hold, one entry per kind, for people
  bool ok() const { return error.empty(); }
};
// A record of at most maxLines lines (line 0 included); more is a failure, never a part.
MidiReadResult MidiToRecord(std::string_view bytes, std::size_t maxLines);

}  // namespace melodan::midifile
