// A record written as a Standard MIDI File: format 0, one track, 1 tick = 1 ms.
//
// The file sounds as Melodan plays the record: a note-on line first ends the sounding note, a
// note-off line ends the last note started whatever number it names, and nothing sounds or
// waits after a line that stops playback. Every line comes back when the file is read:
//  - canonical lines the file holds as events or times: a note line as its note event; a wait
//    line as the delta time of the note line right after it (or of the end, for a final pause);
//    "channel=" 1..16 as a Channel Prefix and "mididrv=" 0..127 as a MIDI Port meta event;
//  - a "program=" line as its text event followed by the Program Change it sends;
//  - every other line as a text event with its Shift-JIS bytes, at the time playback reaches it,
//    followed by what it does: a wait adds its time after it, a note line's note event follows
//    it at the same time (the reader takes that event for the line).
// A note-off line is a note-on with velocity 0, the message Melodan itself sends. Where Melodan
// ends a note that the line's own event does not end (the note cut by the next note-on, a
// note-off line naming another note or channel, the end of playback) the file has a 0x8n
// note-off: the reader knows those as no line of their own.

#include <algorithm>
#include <cstdint>
#include <optional>

#include "keyboard/record/midi_file.h"
#include "keyboard/record/record_format.h"
#include "keyboard/record/wire.h"
#include "platform/core/text.h"

namespace melodan::midifile {

namespace {

constexpr std::uint16_t kDivision = 500;
constexpr std::uint32_t kTempo = 500000;  // µs per quarter: with kDivision, 1 ms per tick
constexpr std::int64_t kMaxDelta = 0x0FFFFFFF;
// The note creator's values when the program starts.
constexpr std::uint8_t kStartChannel = 13;
constexpr std::uint8_t kStartVelocity = 100;

void PutBigEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
    out += static_cast<char>((value >> shift) & 0xFF);
  }
}

void PutVlq(std::string& out, std::uint32_t value) {
  char bytes[4];
  int n = 0;
  do {
    bytes[n++] = static_cast<char>(value & 0x7F);
    value >>= 7;
  } while (value != 0);
  while (n > 1) out += static_cast<char>(bytes[--n] | 0x80);
  out += bytes[0];
}

std::string Sjis(const std::string& line) {
  const bool ascii = std::all_of(line.begin(), line.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return ascii ? line : platform::text::Utf8ToSjis(line);
}

class TrackWriter {
 public:
  void Wait(std::int64_t ms) {
    if (ms > 0) pending_ += ms;
  }
  void Channel(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
    Delta();
    track_ += static_cast<char>(status);
    track_ += static_cast<char>(data1);
    track_ += static_cast<char>(data2);
  }
  // A message of one data byte (a Program Change).
  void Channel(std::uint8_t status, std::uint8_t data1) {
    Delta();
    track_ += static_cast<char>(status);
    track_ += static_cast<char>(data1);
  }
  void Meta(std::uint8_t type, std::string_view data) {
    Delta();
    track_ += '\xFF';
    track_ += static_cast<char>(type);
    PutVlq(track_, static_cast<std::uint32_t>(data.size()));
    track_ += data;
  }
  std::string Track() {
    Meta(0x2F, {});
    return std::move(track_);
  }

 private:
  void Delta() {
    // A time too long for one delta is carried by empty text events.
    while (pending_ > kMaxDelta) {
      PutVlq(track_, static_cast<std::uint32_t>(kMaxDelta));
      track_ += std::string("\xFF\x01\x00", 3);
      pending_ -= kMaxDelta;
    }
    PutVlq(track_, static_cast<std::uint32_t>(pending_));
    pending_ = 0;
  }

  std::string track_;
  std::int64_t pending_ = 0;
};

// A line as the writer sees it: what it parses to and whether it is the very text the
// keyboard writes for that value (only those can be left to the reader to write again).
struct Line {
  record::ParsedLine parsed;
  bool canonical = false;
};

bool IsWait(const std::string& key) { return key == record::kPause || key == record::kLength; }

Line Classify(const std::string& text) {
  Line line;
  line.parsed = record::Parse(text);
  if (!line.parsed.ok) return line;
  const std::string& key = line.parsed.key;
  const int v = line.parsed.value;
  if (key == record::kNoteOn) {
    line.canonical = v >= 0 && v <= 127 && text == record::NoteOnLine(v);
  } else if (key == record::kNoteOff) {
    line.canonical = v >= 0 && v <= 127 && text == record::NoteOffLine(v);
  } else if (IsWait(key)) {
    line.canonical = v >= 1 && text == record::SettingLine(key.c_str(), v);
  } else if (key == record::kChannel) {
    line.canonical = v >= 1 && v <= 16 && text == record::SettingLine(record::kChannel, v);
  } else if (key == record::kDevice) {
    line.canonical = v >= 0 && v <= 127 && text == record::SettingLine(record::kDevice, v);
  }
  return line;
}

// The reader writes a wait line back only from the delta time of the note event that follows
// it (a pause before a note-on, a length before a note-off) or of the end (a final pause).
bool WaitIsDeltaOnly(const Line& wait, const std::optional<Line>& next) {
  if (!wait.canonical) return false;
  if (!next) return wait.parsed.key == record::kPause;
  if (!next->canonical) return false;
  return (wait.parsed.key == record::kPause && next->parsed.key == record::kNoteOn) ||
         (wait.parsed.key == record::kLength && next->parsed.key == record::kNoteOff);
}

struct Sounding {
  std::uint8_t channel;  // 1..16
  std::uint8_t note;
  bool operator==(const Sounding&) const = default;
};

}  // namespace

bool LooksLikeMidiFile(std::string_view bytes) { return bytes.substr(0, 4) == "MThd"; }

std::string RecordToMidi(const std::vector<std::string>& lines) {
  using wire::WireChannel;
  using wire::WireData;
  TrackWriter track;
  track.Meta(0x03, Sjis(lines.empty() ? std::string(record::kMagic) : lines[0]));
  track.Meta(0x51, std::string("\x07\xA1\x20", 3));
  static_assert(kTempo == 0x07A120);

  std::uint8_t channel = kStartChannel;
  std::uint8_t velocity = kStartVelocity;
  std::optional<Sounding> sounding;
  bool stopped = false;
  auto endSounding = [&] {
    if (sounding) track.Channel(0x80 | (sounding->channel - 1), sounding->note, 0);
    sounding.reset();
  };
  auto text = [&](const std::string& line) { track.Meta(0x01, Sjis(line)); };

  std::optional<Line> next;
  if (lines.size() > 1) next = Classify(lines[1]);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& raw = lines[i];
    if (stopped) {
      text(raw);
      continue;
    }
    const Line line = *next;
    next.reset();
    if (i + 1 < lines.size()) next = Classify(lines[i + 1]);
    if (!line.parsed.ok) {
      // Playback stops here: the rest of the record is only text.
      text(raw);
      endSounding();
      stopped = true;
      continue;
    }
    const std::string& key = line.parsed.key;
    const int value = line.parsed.value;
    // The note creator keeps the low 8 bits of what a line sets.
    const auto byte = static_cast<std::uint8_t>(value);
    if (IsWait(key)) {
      if (!WaitIsDeltaOnly(line, next)) text(raw);
      track.Wait(value);
    } else if (key == record::kNoteOn) {
      if (!line.canonical) text(raw);
      endSounding();
      sounding = Sounding{channel, WireData(byte)};
      track.Channel(0x90 | (channel - 1), sounding->note, velocity);
    } else if (key == record::kNoteOff) {
      if (!line.canonical) text(raw);
      const Sounding named{channel, WireData(byte)};
      track.Channel(0x90 | (channel - 1), named.note, 0);
      if (sounding == named) sounding.reset();
      endSounding();
    } else if (key == record::kChannel) {
      if (line.canonical) {
        track.Meta(0x20, std::string(1, static_cast<char>(value - 1)));
      } else {
        text(raw);
      }
      channel = WireChannel(byte);
    } else if (key == record::kVelocity) {
      text(raw);
      // A note-on with velocity 0 would be read as a note-off.
      velocity = std::max<std::uint8_t>(1, WireData(byte));
    } else if (key == record::kProgram) {
      // The line comes back from its text; the event is what other players hear.
      text(raw);
      track.Channel(0xC0 | (channel - 1), static_cast<std::uint8_t>(record::ProgramByte(value)));
    } else if (key == record::kDevice && line.canonical) {
      track.Meta(0x21, std::string(1, static_cast<char>(value)));
    } else {
      text(raw);
    }
  }
  if (!stopped) endSounding();
  const std::string body = track.Track();

  std::string file = "MThd";
  PutBigEndian(file, 6, 4);
  PutBigEndian(file, 0, 2);  // format 0
  PutBigEndian(file, 1, 2);  // one track
  PutBigEndian(file, kDivision, 2);
  file += "MTrk";
  PutBigEndian(file, static_cast<std::uint32_t>(body.size()), 4);
  file += body;
  return file;
}

}  // namespace melodan::midifile
