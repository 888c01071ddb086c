#pragma once
// The lines of a record as a track of a Standard MIDI File is turned into one, whichever way it
// is turned: waits of five digits at most (a longer one takes several lines), the limit on
// lines, which fails the whole record (never a part) with the offset of the event that passed
// it, and what the record leaves out, counted by kind for people.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace melodan::midifile {

// What was left out, counted by kind, in the order the kinds are listed.
class DroppedCounts {
 public:
  enum Kind {
    kCut,         // notes cut short by a higher one
    kHidden,      // notes that never sounded: under a higher one, or ended as they began
    kPercussion,  // channel 10 events of a track with a melody
    kController,
    kPitchBend,
    kAftertouch,
    kSysex,
    kMeta,
    kCount
  };
  void Add(Kind kind) { ++counts_[kind]; }
  // A channel message of the kind (status & 0xF0) that no record line holds (aftertouch,
  // controllers, pitch bend) is counted; notes and program changes are the caller's.
  void AddUnheld(int kind) {
    if (kind == 0xA0 || kind == 0xD0) Add(kAftertouch);
    if (kind == 0xB0) Add(kController);
    if (kind == 0xE0) Add(kPitchBend);
  }
  std::uint64_t Count(Kind kind) const { return counts_[kind]; }
  // One entry a kind, the other tracks first when there are.
  std::vector<std::string> Describe(std::uint64_t otherTracks, std::uint64_t otherNotes) const;

 private:
  std::array<std::uint64_t, kCount> counts_{};
};

// The result of turning a track into a record.
struct TrackRecord {
  std::vector<std::string> lines;  // line 0 first; empty on failure
  std::string error;               // empty on success, else one line
  DroppedCounts dropped;
};

class RecordLines {
 public:
  RecordLines(std::size_t maxLines, std::size_t expectedLines);

  // The offset of the event the next lines stand for, should they pass the limit.
  void At(std::size_t offset) { offset_ = offset; }
  // The wait lines (a pause or a length, by `key`) that bring what the lines wait to `ms`; none
  // when they wait that long already. True when it wrote any.
  bool WaitUntil(const char* key, std::int64_t ms);
  // A wait that a line of its own already holds (our record's text lines).
  void Waited(int ms) { waitedMs_ += ms; }
  void Add(std::string line);
  std::int64_t WaitedMs() const { return waitedMs_; }
  bool Failed() const { return !error_.empty(); }
  // The lines, or the failure.
  TrackRecord Take(DroppedCounts dropped);

 private:
  void TooLong();

  std::size_t maxLines_;
  std::vector<std::string> lines_;
  std::int64_t waitedMs_ = 0;
  std::size_t offset_ = 0;
  std::string error_;
};

// The note lines of every note, made once.
const std::string& NoteOnText(int note);
const std::string& NoteOffText(int note);

}  // namespace melodan::midifile
