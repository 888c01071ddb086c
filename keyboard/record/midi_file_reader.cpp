// A Standard MIDI File read as a record, in three steps: the file read as tracks of timed events
// (midi_file_events.h), the track chosen (midi_track_choice.h), and that track turned into
// lines, back line for line when it is our own record's (own_record_track.h), else the melody
// (melody_record.h).

#include <algorithm>
#include <cstdint>

#include "keyboard/record/melody_record.h"
#include "keyboard/record/midi_file.h"
#include "keyboard/record/midi_file_events.h"
#include "keyboard/record/midi_track_choice.h"
#include "keyboard/record/own_record_track.h"

namespace melodan::midifile {

namespace {

MidiReadResult Fail(const std::string& message, std::vector<TrackSummary> tracks = {}) {
  MidiReadResult result;
  result.error = "MIDI ファイルを読めません: " + message;
  result.tracks = std::move(tracks);
  return result;
}

template <typename Builder>
TrackRecord Build(const MidiFileTracks& file, int number, Builder& builder) {
  ForEachTimedEvent(file, number, [&](const TimedEvent& e) { return builder.Take(e); });
  return builder.Finish();
}

}  // namespace

MidiReadResult MidiToRecord(std::string_view bytes, std::size_t maxLines, int wantedTrack) {
  const MidiFileTracks file = ReadMidiFile(bytes);
  if (!file.ok()) return Fail(file.error);
  std::vector<TrackSummary> summaries;
  for (const TrackChunk& track : file.tracks) summaries.push_back(track.summary);

  const TrackChoice choice = ChooseTrack(summaries, wantedTrack);
  if (!choice.ok()) return Fail(choice.error, std::move(summaries));
  const TrackChunk& chosen = file.tracks[static_cast<std::size_t>(choice.track - 1)];
  const bool ours = chosen.summary.ours;

  // Mostly a wait and a line an event: room for that, within the limit.
  const std::size_t expected = std::min<std::uint64_t>(maxLines, 2 * chosen.events + 1);
  TrackRecord record;
  if (ours) {
    OwnRecordBuilder builder(chosen.nameBytes, maxLines, expected);
    record = Build(file, choice.track, builder);
  } else {
    MelodyBuilder builder(maxLines, chosen.summary.Percussion(), expected);
    record = Build(file, choice.track, builder);
  }
  if (!record.error.empty()) return Fail(record.error);

  std::uint64_t otherTracks = 0;
  std::uint64_t otherNotes = 0;
  for (const TrackChunk& t : file.tracks) {
    if (t.summary.number != choice.track && t.hasChannelEvents) {
      ++otherTracks;
      otherNotes += t.summary.notes;
    }
  }
  MidiReadResult result;
  result.lines = std::move(record.lines);
  result.dropped = record.dropped.Describe(otherTracks, otherNotes);
  result.tracks = std::move(summaries);
  result.track = choice.track;
  result.ours = ours;
  return result;
}

}  // namespace melodan::midifile
