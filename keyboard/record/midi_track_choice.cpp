/*
 * Picks a track in a fixed order of preference and returns its number, or 0 with a one-line
 * reason. A positive request stands by itself and fails without falling back. Otherwise the first
 * track marked ours wins, then the most melodic non-percussion track, then the first one with
 * notes.
 */
#include "keyboard/record/midi_track_choice.h"

#include <algorithm>

namespace melodan::midifile {

namespace {

TrackChoice None(std::string why) { return TrackChoice{0, std::move(why)}; }

// The melody sits on top: more notes from middle C up, then more notes; the earlier track keeps
// a tie.
bool MoreMelodic(const TrackSummary& a, const TrackSummary& b) {
  // Notes from middle C up decide before the total: 40 of 50 beats 30 of 200.
  if (a.fromMiddleC != b.fromMiddleC) return a.fromMiddleC > b.fromMiddleC;
  return a.notes > b.notes;
}

}  // namespace

TrackChoice ChooseTrack(const std::vector<TrackSummary>& tracks, int wanted) {
  if (wanted > 0) {
    if (static_cast<std::size_t>(wanted) > tracks.size()) {
      return None("トラック " + std::to_string(wanted) + " はありません（" +
                  std::to_string(tracks.size()) + " トラック）");
    }
    const TrackSummary& track = tracks[static_cast<std::size_t>(wanted - 1)];
    // Our own track passes even without notes, since its record may hold just settings and text.
    if (track.notes == 0 && !track.ours) {
      return None("トラック " + std::to_string(wanted) + " には音符がありません");
    }
    return TrackChoice{track.number, {}};
  }
  const auto ours =
      std::find_if(tracks.begin(), tracks.end(), [](const TrackSummary& t) { return t.ours; });
  if (ours != tracks.end()) return TrackChoice{ours->number, {}};
  const TrackSummary* melody = nullptr;
  for (const TrackSummary& t : tracks) {
    if (t.notes == 0 || t.Percussion()) continue;
    if (melody == nullptr || MoreMelodic(t, *melody)) melody = &t;
  }
  if (melody != nullptr) return TrackChoice{melody->number, {}};
  // Percussion only: its rhythm is all there is.
  const auto first =
      std::find_if(tracks.begin(), tracks.end(), [](const TrackSummary& t) { return t.notes > 0; });
  if (first != tracks.end()) return TrackChoice{first->number, {}};
  return None("音符がありません");
}

}  // namespace melodan::midifile
