#pragma once
// A Standard MIDI File read as its tracks of timed events, and nothing more: the header, the
// chunks, every event bounds-checked against its chunk (running status included), and the tempo
// map that times each event in milliseconds. Choosing a track and making a record are done by
// others (midi_track_choice.h, melody_record.h, own_record_track.h).
//
// A file that breaks the format is refused with the byte offset where it does, never half-read.
// Time is kept in ticks and turned into microseconds by the tempo map with exact integer
// arithmetic (the remainder carried across tempo changes), each event rounded to whole
// milliseconds, so rounding never accumulates. Formats 0 and 1 have one tempo map, made of the
// tempo events of every track; in format 2 each track keeps its own. Work and memory follow the
// size of the file, never a time value: the events of a track are read again when they are
// wanted, never all kept.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "keyboard/record/midi_file.h"

namespace melodan::midifile {

struct TimedEvent {
  std::int64_t ms = 0;      // from the start of the file, by the tempo map, rounded
  std::uint64_t tick = 0;   // from the start of the track
  std::size_t offset = 0;   // of the event's delta time in the file
  std::uint8_t status = 0;  // 0x80..0xEF a channel message, 0xF0/0xF7 system exclusive, 0xFF meta
  std::uint8_t type = 0;    // of a meta event
  std::uint8_t data1 = 0;
  std::uint8_t data2 = 0;    // 0 for the messages of one data byte
  std::string_view payload;  // of a meta or system exclusive event, in the file's bytes

  bool IsChannelMessage() const { return status < 0xF0; }
  int Kind() const { return status & 0xF0; }          // of a channel message: 0x80 .. 0xE0
  int ChannelIndex() const { return status & 0x0F; }  // of a channel message: 0..15
  bool IsNoteOn() const { return Kind() == 0x90 && data2 > 0 && IsChannelMessage(); }
  // A velocity of 0 ends a note as 0x8n does.
  bool IsNoteOff() const {
    return IsChannelMessage() && (Kind() == 0x80 || (Kind() == 0x90 && data2 == 0));
  }
  bool IsMeta(int metaType) const { return status == 0xFF && type == metaType; }
};

inline constexpr int kTrackNameMeta = 0x03;
inline constexpr int kTempoMeta = 0x51;
inline constexpr int kEndOfTrackMeta = 0x2F;

struct TrackChunk {
  TrackSummary summary;           // number, name, channels, notes, range, ours
  std::string_view nameBytes;     // the first track name as the file holds it
  std::uint64_t events = 0;       // End of Track included
  bool hasChannelEvents = false;  // a channel message of any kind
  std::size_t begin = 0;          // the chunk's data in the file
  std::size_t end = 0;
};

// How long a tick lasts: num/den µs. With ticks per quarter the tempo sets num; with SMPTE
// frames it is fixed.
struct TickLength {
  std::uint64_t num = 0;
  std::uint64_t den = 1;
  bool tempoApplies = false;
};

struct TempoChange {
  std::uint64_t tick = 0;
  std::uint32_t usPerQuarter = 0;
};

struct MidiFileTracks {
  std::string error;  // empty when the file was read through; else one line: what and where
  int format = 0;
  std::vector<TrackChunk> tracks;  // the MTrk chunks in file order; other chunks are passed over
  bool ok() const { return error.empty(); }

  // What reading a track's events again needs: the bytes (which must outlive this), the length
  // of a tick, and for formats 0 and 1 the tempo map of all tracks by tick.
  std::string_view bytes;
  TickLength tickLength;
  std::vector<TempoChange> tempoMap;
};

// Reads the header and every track chunk through once. A failure leaves `tracks` empty.
MidiFileTracks ReadMidiFile(std::string_view bytes);
// The result views the bytes: a string about to go would leave it viewing nothing.
MidiFileTracks ReadMidiFile(std::string&& bytes) = delete;

// Hands each event of track `number` (1 for the first chunk) to `take`, in order, timed; End of
// Track is the last one handed, when the track has one. Stops when `take` returns false. Only
// for a file that ReadMidiFile read through; a number out of range hands nothing.
void ForEachTimedEvent(const MidiFileTracks& file, int number,
                       const std::function<bool(const TimedEvent&)>& take);

}  // namespace melodan::midifile
