// Fuzz target: any bytes read as a Standard MIDI File into a record; a record that comes out is
// within the line limit, begins with the magic word, and is written back as a file that reads
// back to the same lines (as a record file would hold them: what Shift-JIS cannot hold is '?'
// in both). A record of another program's file is one the keyboard could have made: one note at a
// time, each note-on followed by its length and note-off before anything else.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "keyboard/record/midi_file.h"
#include "keyboard/record/record_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace melodan;
  constexpr std::size_t kMaxLines = 5000;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const midifile::MidiReadResult read = midifile::MidiToRecord(bytes, kMaxLines);
  if (!read.ok()) {
    if (!read.lines.empty() || read.error.find('\n') != std::string::npos) __builtin_trap();
    return 0;
  }
  if (read.lines.empty() || read.lines.size() > kMaxLines) __builtin_trap();
  if (!record::IsRecordFirstLine(read.lines[0])) __builtin_trap();
  if (!read.ours) {
    bool sounding = false;
    for (std::size_t i = 1; i < read.lines.size(); ++i) {
      const record::ParsedLine line = record::Parse(read.lines[i]);
      if (!line.ok) __builtin_trap();
      if (line.key == record::kNoteOn) {
        if (sounding) __builtin_trap();
        sounding = true;
      } else if (line.key == record::kNoteOff) {
        if (!sounding) __builtin_trap();
        sounding = false;
      } else if (sounding && line.key != record::kLength) {
        __builtin_trap();
      }
    }
    if (sounding) __builtin_trap();
  }
  const std::string file = midifile::RecordToMidi(read.lines);
  const midifile::MidiReadResult again = midifile::MidiToRecord(file, kMaxLines * 2);
  if (!again.ok() || again.lines != record::LinesFromFile(record::FileFromLines(read.lines))) {
    __builtin_trap();
  }
  return 0;
}
