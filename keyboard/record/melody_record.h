#pragma once
// A track of another program's file turned into the record the keyboard would have made had
// someone played its tune: one note at a time, each note-on line followed by its length and
// note-off line before the next note-on, setting lines (channel, program, velocity) only between
// notes. Which note sounds is the rule in midi_file.h (MidiToRecord); it is decided moment by
// moment (a moment is a millisecond of the file), after all of that moment's events, so that a
// chord gives its top note alone and a note that ends as it begins never sounds.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "keyboard/record/midi_file_events.h"
#include "keyboard/record/record_lines.h"

namespace melodan::midifile {

class MelodyBuilder {
 public:
  // `percussion`: the track's notes are all on channel 10, and their rhythm is the record (each
  // hit takes over); otherwise channel 10 is left out.
  MelodyBuilder(std::size_t maxLines, bool percussion, std::size_t expectedLines = 0);

  // The track's events in order. False once the record has passed maxLines; Finish then tells it.
  bool Take(const TimedEvent& e);
  // The track ends at its last event: what still sounds is released there, and a pause runs up
  // to it when nothing sounds.
  TrackRecord Finish();

 private:
  struct Key {
    bool held = false;
    bool sounded = false;  // this strike has sounded in the record
    std::uint8_t velocity = 0;
    std::int64_t beginMs = 0;
    std::size_t offset = 0;  // of its note-on
  };
  static int Note(int key) { return key % 128; }

  void Strike(int key, const TimedEvent& e);
  void Release(int key, const TimedEvent& e);
  void Decide(bool mayStart);
  void NextStamp();
  int Highest(const std::vector<int>& keys) const;
  void Start(int key, std::int64_t ms, std::size_t offset);
  void StopSounding(std::int64_t ms, std::size_t offset);

  RecordLines lines_;
  DroppedCounts dropped_;
  bool percussion_;
  std::vector<Key> keys_;             // by channel index * 128 + note
  int sounding_ = -1;                 // the key whose note-on line has no note-off line yet
  std::int64_t soundingBeginMs_ = 0;  // when that strike began in the file
  bool soundingEnded_ = false;  // ended in the moment being gathered (released or struck again)
  std::size_t soundingEndOffset_ = 0;
  std::vector<int> under_;   // keys struck while the sounding note sounds, not above it
  std::vector<int> struck_;  // keys struck in the moment being gathered
  std::vector<int> candidates_;
  std::vector<std::uint32_t> seen_;  // by key: a stamp that keeps a key once in a list
  std::uint32_t stamp_ = 0;
  bool pending_ = false;  // the moment's events are not decided yet
  std::int64_t momentMs_ = 0;
  std::optional<std::uint8_t> channel_;                      // 1..16, unknown before the first note
  std::optional<std::uint8_t> velocity_;                     // 1..127, likewise
  std::array<std::optional<std::uint8_t>, 16> program_;      // the file's, by channel index
  std::array<std::optional<std::uint8_t>, 16> programSent_;  // the record's, likewise
  std::int64_t endMs_ = 0;
  std::size_t endOffset_ = 0;
};

}  // namespace melodan::midifile
