// The choosing step alone: which track becomes the record, from the tracks' summaries.

#include "keyboard/record/midi_track_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace melodan;
using midifile::ChooseTrack;
using midifile::TrackSummary;

// Runs ChooseTrack over a table of track lists, each paired with the number asked for and the
// expected track or message. T builds one summary, and Numbered fills in the list positions just
// before the call, so a row shows only the fields that decide it. The masks hold one bit per
// channel, channel 1 at bit 0, and are or-ed together for a track that uses several.
constexpr std::uint16_t kCh1 = 1u << 0;
constexpr std::uint16_t kCh2 = 1u << 1;
constexpr std::uint16_t kCh10 = 1u << 9;

// A track by what the choice looks at; numbered by its place in the list.
TrackSummary T(std::uint16_t channels, std::uint64_t notes, std::uint64_t fromMiddleC,
               bool ours = false) {
  TrackSummary t;
  t.channels = channels;
  t.notes = notes;
  t.fromMiddleC = fromMiddleC;
  t.ours = ours;
  return t;
}

// Takes the list by value, so the table's rows stay as written. Numbers start at 1 because 0 means
// no request in `wanted` and no track in the result.
std::vector<TrackSummary> Numbered(std::vector<TrackSummary> tracks) {
  for (std::size_t i = 0; i < tracks.size(); ++i) tracks[i].number = static_cast<int>(i + 1);
  return tracks;
}

// With `wanted` at 0, fromMiddleC decides first, then notes, then the earlier place: 30 beats 10
// although 40 notes stand against 100. When only drum tracks have notes this ranking does not
// apply, so track 2 with 10 notes is taken before track 3 with 90.
TEST(MidiTrackChoice, TakesOursOrTheMelodyOrWhatIsAskedFor) {
  const struct {
    const char* what;
    std::vector<TrackSummary> tracks;
    int wanted;
    int track;          // 0: none
    const char* error;  // when none
  } cases[] = {
      {"the most notes from middle C up, though another has more notes",
       {T(kCh1, 100, 10), T(kCh2, 40, 30)},
       0,
       2,
       ""},
      {"the same from middle C up: the more notes", {T(kCh1, 50, 30), T(kCh2, 60, 30)}, 0, 2, ""},
      {"a tie on both: the earlier", {T(kCh1, 60, 30), T(kCh2, 60, 30)}, 0, 1, ""},
      {"drums are no melody, however high and many", {T(kCh10, 900, 900), T(kCh2, 5, 0)}, 0, 2, ""},
      {"a track that mixes drums into its notes is no drum track",
       {T(kCh1 | kCh10, 90, 50), T(kCh2, 80, 40)},
       0,
       1,
       ""},
      {"tracks without notes are passed over", {T(0, 0, 0), T(kCh2, 3, 0)}, 0, 2, ""},
      {"percussion only: the first track with notes",
       {T(0, 0, 0), T(kCh10, 10, 0), T(kCh10, 90, 90)},
       0,
       2,
       ""},
      {"our record's track, whatever the others hold",
       {T(kCh1, 900, 900), T(0, 0, 0, true), T(kCh2, 5, 5, true)},
       0,
       2,
       ""},
      {"asked for: that track, though not the melody", {T(kCh1, 90, 90), T(kCh2, 5, 0)}, 2, 2, ""},
      {"asked for: drums too", {T(kCh1, 90, 90), T(kCh10, 5, 0)}, 2, 2, ""},
      {"asked for: ours without notes", {T(kCh1, 90, 90), T(0, 0, 0, true)}, 2, 2, ""},
      {"asked for: a track without notes",
       {T(kCh1, 90, 90), T(0, 0, 0)},
       2,
       0,
       "トラック 2 には音符がありません"},
      {"asked for: past the last",
       {T(kCh1, 90, 90), T(kCh2, 5, 0)},
       3,
       0,
       "トラック 3 はありません（2 トラック）"},
      {"no notes at all", {T(0, 0, 0), T(0, 0, 0)}, 0, 0, "音符がありません"},
      {"no tracks", {}, 0, 0, "音符がありません"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const midifile::TrackChoice choice = ChooseTrack(Numbered(c.tracks), c.wanted);
    EXPECT_EQ(choice.track, c.track);
    EXPECT_EQ(choice.ok(), c.track > 0);
    // Compared in the successful rows too, where the message must be empty.
    EXPECT_EQ(choice.error, c.error);
  }
}

}  // namespace
