#include "keyboard/record/own_record_track.h"

#include <algorithm>
#include <vector>

#include "keyboard/record/record_format.h"
#include "keyboard/record/wire.h"

namespace melodan::midifile {

namespace {

constexpr std::uint8_t kStartChannel = 13;  // the writer's start values, see midi_file_writer
constexpr std::uint8_t kStartVelocity = 100;

// The lines of a text event as the record's text control would hold them.
std::vector<std::string> TextLines(std::string_view bytes) {
  std::vector<std::string> lines = record::LinesFromFile(bytes);
  // An empty payload splits into no lines but stands for one empty line; the constructor's front()
  // also relies on this.
  if (lines.empty()) lines.emplace_back();
  return lines;
}

// The caller checks that the payload has one byte. Without the unsigned cast, 0x80 could turn
// negative and pass the upper range checks in Meta.
int Byte0(const TimedEvent& e) { return static_cast<unsigned char>(e.payload[0]); }

}  // namespace

OwnRecordBuilder::OwnRecordBuilder(std::string_view nameBytes, std::size_t maxLines,
                                   std::size_t expectedLines)
    : lines_(maxLines, expectedLines), channel_(kStartChannel), velocity_(kStartVelocity) {
  Emit(TextLines(nameBytes).front());
}

bool OwnRecordBuilder::Take(const TimedEvent& e) {
  // Noted even for events that leave no line, so the end-of-track time reaches Finish.
  endMs_ = e.ms;
  endOffset_ = e.offset;
  lines_.At(e.offset);
  if (e.IsMeta(kTrackNameMeta) && !nameSeen_) {
    nameSeen_ = true;  // line 0
  } else if (e.status == 0xFF) {
    Meta(e);
  } else if (e.status == 0xF0 || e.status == 0xF7) {
    dropped_.Add(DroppedCounts::kSysex);
  } else {
    switch (e.Kind()) {
      case 0x90:
        if (e.data2 == 0) {
          NoteOff(e.data1, e.ms);
        } else {
          NoteOn(e.ChannelIndex(), e.data1, e.data2, e.ms);
        }
        break;
      default:
        // 0x80 ends a note that a line ended; 0xC0 follows the "program=" line's text event,
        // which is the line.
        dropped_.AddUnheld(e.Kind());
        break;
    }
  }
  return !lines_.Failed();
}

TrackRecord OwnRecordBuilder::Finish() {
  lines_.At(endOffset_);
  Wait(record::kPause, endMs_);
  return lines_.Take(dropped_);
}

void OwnRecordBuilder::Meta(const TimedEvent& e) {
  if (e.IsMeta(kTempoMeta) || e.IsMeta(kEndOfTrackMeta)) return;  // the time is read apart
  if (e.type == 0x01) {
    for (const std::string& line : TextLines(e.payload)) TextLine(line, e.ms);
  } else if (e.type == 0x20 && e.payload.size() == 1 && Byte0(e) < 16) {
    // The wait goes first so that the setting line stands at the event's own time.
    Wait(record::kPause, e.ms);
    channel_ = static_cast<std::uint8_t>(Byte0(e) + 1);
    Emit(record::SettingLine(record::kChannel, channel_));
  } else if (e.type == 0x21 && e.payload.size() == 1 && Byte0(e) < 128) {
    Wait(record::kPause, e.ms);
    Emit(record::SettingLine(record::kDevice, Byte0(e)));
  } else {
    dropped_.Add(DroppedCounts::kMeta);
  }
}

// A line of our own file: written as it stands, and followed as playback follows it.
void OwnRecordBuilder::TextLine(const std::string& line, std::int64_t ms) {
  Wait(record::kPause, ms);
  // Emit clears the line-sound mark, so the mark for a note line is set after it, further down.
  Emit(line);
  if (stopped_) return;
  const record::ParsedLine parsed = record::Parse(line);
  if (!parsed.ok) {
    stopped_ = true;
    return;
  }
  const auto byte = static_cast<std::uint8_t>(parsed.value);
  if (parsed.key == record::kPause || parsed.key == record::kLength) {
    // The line has waited this time itself. A text "timer2_=00500" at 1000 ms brings the total to
    // 1500, so an event at 1500 adds no second pause.
    if (parsed.value > 0) lines_.Waited(parsed.value);
  } else if (parsed.key == record::kChannel) {
    channel_ = wire::WireChannel(byte);
  } else if (parsed.key == record::kVelocity) {
    // The same floor of 1 as the writer's: a 0 kept here would differ from the note event's 1 and
    // produce an extra velocity line.
    velocity_ = std::max<std::uint8_t>(1, wire::WireData(byte));
  } else if (parsed.key == record::kNoteOn || parsed.key == record::kNoteOff) {
    // The note event right behind it at the same time is this line's sound.
    lineSound_ = parsed.key == record::kNoteOn ? kOn : kOff;
    lineSoundMs_ = ms;
  }
}

// Matches a note event to the note line just emitted and uses up the mark, so a second note-on at
// the same time gets lines of its own.
bool OwnRecordBuilder::LineSound(int kind, std::int64_t ms) {
  const bool is = lineSound_ == kind && lineSoundMs_ == ms;
  if (is) lineSound_ = kNone;
  return is;
}

void OwnRecordBuilder::NoteOn(int channel, int note, int velocity, std::int64_t ms) {
  if (LineSound(kOn, ms)) return;
  const auto wantChannel = static_cast<std::uint8_t>(channel + 1);
  if (channel_ != wantChannel) {
    channel_ = wantChannel;
    Emit(record::SettingLine(record::kChannel, channel_));
  }
  if (velocity_ != velocity) {
    velocity_ = static_cast<std::uint8_t>(velocity);
    Emit(record::SettingLine(record::kVelocity, velocity_));
  }
  // The pause comes after the settings, directly before the note-on, where the writer leaves it to
  // the delta time.
  Wait(record::kPause, ms);
  Emit(NoteOnText(note));
}

void OwnRecordBuilder::NoteOff(int note, std::int64_t ms) {
  if (LineSound(kOff, ms)) return;
  Wait(record::kLength, ms);
  Emit(NoteOffText(note));
}

void OwnRecordBuilder::Wait(const char* key, std::int64_t ms) {
  if (stopped_) return;
  // A wait line written in between means the next note event no longer belongs to the earlier text
  // line.
  if (lines_.WaitUntil(key, ms)) lineSound_ = kNone;
}

void OwnRecordBuilder::Emit(std::string line) {
  lines_.Add(std::move(line));
  lineSound_ = kNone;
}

}  // namespace melodan::midifile
