#pragma once
// Our own record's track (one that RecordToMidi wrote, named after line 0) back to its lines,
// line for line: the text events are the lines that the file holds as text, and the note
// events, channel prefixes, ports and delta times give back the lines that the writer left to
// them (see midi_file_writer.cpp). A note event right behind a note line's text at the same
// time is that line's sound, no line of its own; a 0x8n note-off is the end of a note that
// playback ended, no line either.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "keyboard/record/midi_file_events.h"
#include "keyboard/record/record_lines.h"

namespace melodan::midifile {

class OwnRecordBuilder {
 public:
  // `nameBytes`: the track's first name, whose first line is line 0 (the name event itself is
  // passed over when it comes).
  OwnRecordBuilder(std::string_view nameBytes, std::size_t maxLines, std::size_t expectedLines);

  // False once the record has passed maxLines; Finish then tells it.
  bool Take(const TimedEvent& e);
  // A pause up to the end of the track, when it lasts beyond the last line.
  TrackRecord Finish();

 private:
  void Meta(const TimedEvent& e);
  void TextLine(const std::string& line, std::int64_t ms);
  bool LineSound(int kind, std::int64_t ms);
  void NoteOn(int channel, int note, int velocity, std::int64_t ms);
  void NoteOff(int note, std::int64_t ms);
  void Wait(const char* key, std::int64_t ms);
  void Emit(std::string line);

  enum { kNone, kOn, kOff };

  RecordLines lines_;
  DroppedCounts dropped_;
  std::uint8_t channel_;   // 1..16, as the note creator starts
  std::uint8_t velocity_;  // 1..127, likewise
  bool nameSeen_ = false;
  bool stopped_ = false;  // after a line that stops playback, nothing waits
  int lineSound_ = kNone;
  std::int64_t lineSoundMs_ = 0;
  std::int64_t endMs_ = 0;
  std::size_t endOffset_ = 0;
};

}  // namespace melodan::midifile
