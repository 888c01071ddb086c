#pragma once
// Which track of a Standard MIDI File becomes the record, from what the reader saw of each
// (the rule is MidiToRecord's, in midi_file.h): asked by number, or our own record's track, or
// the melody.

#include <string>
#include <vector>

#include "keyboard/record/midi_file.h"

namespace melodan::midifile {

struct TrackChoice {
  int track = 0;      // the number of the track taken (1 for the first chunk), 0 when none is
  std::string error;  // why none is, one line
  bool ok() const { return track > 0; }
};

// `wanted` 0 chooses by the rule; a number takes that track when it has notes or is ours.
TrackChoice ChooseTrack(const std::vector<TrackSummary>& tracks, int wanted);

}  // namespace melodan::midifile
