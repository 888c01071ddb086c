// A Standard MIDI File read as a record.
//
// Every chunk and event is bounds-checked against its chunk; a file that breaks the format is
// refused with the byte offset where it does, never half-read. Time is kept in ticks and
// turned into microseconds by the tempo map with exact integer arithmetic (the remainder carried
// across tempo changes), each event rounded to whole milliseconds; the record's waits are the
// differences of those rounded times, so rounding never accumulates. Work and memory follow the
// size of the input and of the output (bounded by maxLines), never a time value.

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>

#include "keyboard/record/midi_file.h"
#include "keyboard/record/record_format.h"
#include "keyboard/record/wire.h"
#include "platform/core/text.h"

namespace melodan::midifile {

namespace {

constexpr int kMaxWait = 99999;  // bytes 9–13 of a line hold five digits
constexpr std::int64_t kMaxUs = std::int64_t{1} << 62;
constexpr std::uint8_t kStartChannel = 13;  // the writer's start values, see midi_file_writer
constexpr std::uint8_t kStartVelocity = 100;

// A track name in the code page of the program that wrote it: UTF-8 where its bytes are
// well-formed UTF-8 (a Japanese name in Shift-JIS hardly ever is), Shift-JIS otherwise.
std::string TrackNameText(std::string_view bytes) {
  return platform::text::IsWellFormedUtf8(bytes) ? std::string(bytes)
                                                 : platform::text::SjisToUtf8(bytes);
}

std::uint32_t BigEndian(std::string_view bytes, std::size_t at, int n) {
  std::uint32_t value = 0;
  for (int i = 0; i < n; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

std::string Hex(unsigned value) {
  static const char kDigits[] = "0123456789ABCDEF";
  return std::string("0x") + kDigits[(value >> 4) & 15] + kDigits[value & 15];
}

struct TrackEvent {
  std::uint64_t tick = 0;
  std::size_t offset = 0;   // of the event's delta time in the file
  std::uint8_t status = 0;  // 0x80..0xEF a channel message, 0xF0/0xF7 system exclusive, 0xFF meta
  std::uint8_t type = 0;    // of a meta event
  std::uint8_t data1 = 0;
  std::uint8_t data2 = 0;
  std::string_view payload;  // of a meta or system exclusive event
};

// The events of one track chunk in order, up to End of Track or the chunk's end.
class TrackReader {
 public:
  TrackReader(std::string_view file, std::size_t begin, std::size_t end, int number)
      : file_(file), pos_(begin), end_(end), number_(number) {}

  // False at the end of the track or on a fault (then Error() tells it).
  bool Next(TrackEvent& event) {
    if (ended_ || pos_ >= end_) return false;
    event = TrackEvent{};
    event.offset = pos_;
    std::uint32_t delta = 0;
    if (!Vlq(delta)) return false;
    tick_ += delta;
    event.tick = tick_;
    if (pos_ >= end_) return Fail("のイベントがチャンクの終わりで切れています", event.offset);
    std::uint8_t status = Byte(pos_);
    if (status < 0x80) {
      // Running status: the data bytes of another message with the last channel status.
      if (running_ == 0) return Fail("のデータバイトの前にステータスがありません", pos_);
      status = running_;
    } else {
      ++pos_;
    }
    event.status = status;
    if (status < 0xF0) {
      running_ = status;
      const int count = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
      if (end_ - pos_ < static_cast<std::size_t>(count)) {
        return Fail("のイベントがチャンクの終わりで切れています", event.offset);
      }
      for (int i = 0; i < count; ++i) {
        const std::uint8_t data = Byte(pos_ + i);
        if (data >= 0x80) return Fail("のデータバイト " + Hex(data) + " は不正です", pos_ + i);
      }
      event.data1 = Byte(pos_);
      event.data2 = count == 2 ? Byte(pos_ + 1) : 0;
      pos_ += count;
      return true;
    }
    // Running status is meant to end at system exclusive and meta events; it is kept, as many
    // readers do, since a file that follows the rule never relies on either.
    if (status == 0xFF) {
      if (pos_ >= end_) return Fail("のイベントがチャンクの終わりで切れています", event.offset);
      event.type = Byte(pos_++);
    } else if (status != 0xF0 && status != 0xF7) {
      return Fail("に不正なステータスバイト " + Hex(status) + " があります", pos_ - 1);
    }
    std::uint32_t length = 0;
    if (!Vlq(length)) return false;
    if (end_ - pos_ < length)
      return Fail("のイベントがチャンクの終わりで切れています", event.offset);
    event.payload = file_.substr(pos_, length);
    pos_ += length;
    if (status == 0xFF && event.type == 0x2F) ended_ = true;
    return true;
  }

  const std::string& Error() const { return error_; }

 private:
  std::uint8_t Byte(std::size_t at) const { return static_cast<unsigned char>(file_[at]); }

  bool Vlq(std::uint32_t& value) {
    const std::size_t start = pos_;
    value = 0;
    for (int i = 0; i < 4; ++i) {
      if (pos_ >= end_) return Fail("の可変長数値がチャンクの終わりで切れています", start);
      const std::uint8_t b = Byte(pos_++);
      value = (value << 7) | (b & 0x7F);
      if ((b & 0x80) == 0) return true;
    }
    return Fail("の可変長数値が 4 バイトを超えています", start);
  }

  bool Fail(const std::string& what, std::size_t offset) {
    error_ = "トラック " + std::to_string(number_) + " " + what + "（オフセット " +
             std::to_string(offset) + "）";
    return false;
  }

  std::string_view file_;
  std::size_t pos_;
  std::size_t end_;
  int number_;
  std::uint64_t tick_ = 0;
  std::uint8_t running_ = 0;
  bool ended_ = false;
  std::string error_;
};

// Ticks to microseconds for ticks that never go back. A tick lasts num/den µs: the tempo over
// the ticks per quarter, or a second over the SMPTE frames and their ticks. The start of the
// current tempo is kept exactly, as whole µs plus a remainder in 1/den µs.
class Clock {
 public:
  Clock(std::uint64_t num, std::uint64_t den, bool tempoApplies)
      : num_(num), den_(den), tempoApplies_(tempoApplies) {}

  std::int64_t Us(std::uint64_t tick) const {
    std::uint64_t frac = 0;
    return At(tick, frac);
  }
  void SetTempo(std::uint64_t tick, std::uint32_t usPerQuarter) {
    if (!tempoApplies_) return;
    std::uint64_t frac = 0;
    startUs_ = At(tick, frac);
    startFrac_ = frac;
    startTick_ = tick;
    num_ = usPerQuarter;
  }

 private:
  std::int64_t At(std::uint64_t tick, std::uint64_t& frac) const {
    const std::uint64_t dt = tick - startTick_;
    const std::uint64_t quotient = dt / den_;
    const std::uint64_t part = startFrac_ + (dt % den_) * num_;  // < den * (num + 1)
    frac = part % den_;
    const std::uint64_t add = part / den_;
    if (num_ != 0 && quotient > static_cast<std::uint64_t>(kMaxUs) / num_) return kMaxUs;
    const std::uint64_t total = static_cast<std::uint64_t>(startUs_) + quotient * num_ + add;
    return total > static_cast<std::uint64_t>(kMaxUs) ? kMaxUs : static_cast<std::int64_t>(total);
  }

  std::uint64_t num_;
  std::uint64_t den_;
  bool tempoApplies_;
  std::uint64_t startTick_ = 0;
  std::int64_t startUs_ = 0;
  std::uint64_t startFrac_ = 0;
};

constexpr std::uint32_t kDefaultTempo = 500000;

struct Tempo {
  std::uint64_t tick;
  std::uint32_t usPerQuarter;
};

struct Track {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool hasNotes = false;
  bool hasChannelEvents = false;
  std::uint64_t notes = 0;
  std::uint64_t events = 0;
  bool named = false;
  std::string_view name;  // of the first track name event
  std::uint16_t channels = 0;
  int lowest = -1;
  int highest = -1;
  std::uint64_t fromMiddleC = 0;
  bool ours = false;
};

bool IsTempo(const TrackEvent& e) { return e.status == 0xFF && e.type == 0x51; }
std::uint32_t TempoOf(const TrackEvent& e) {
  return e.payload.size() >= 3 ? BigEndian(e.payload, 0, 3) : kDefaultTempo;
}
bool IsNoteOn(const TrackEvent& e) { return (e.status & 0xF0) == 0x90 && e.data2 > 0; }
bool IsName(const TrackEvent& e) { return e.status == 0xFF && e.type == 0x03; }
bool NameIsOurs(const TrackEvent& e) {
  return e.payload.substr(0, sizeof(record::kMagic) - 1) == record::kMagic;
}

// The lines of a text event as the record's text control would hold them.
std::vector<std::string> TextLines(std::string_view bytes) {
  std::vector<std::string> lines = record::LinesFromFile(bytes);
  if (lines.empty()) lines.emplace_back();
  return lines;
}

// What was left out, counted by kind, in the order the kinds are listed.
class Dropped {
 public:
  enum Kind { kOverlapping, kController, kProgram, kPitchBend, kAftertouch, kSysex, kMeta, kCount };
  void Add(Kind kind) { ++counts_[kind]; }
  std::vector<std::string> Describe(std::uint64_t otherTracks, std::uint64_t otherNotes) const {
    static const char* const kNames[kCount] = {"重なった音のノートオフ",
                                               "コントロールチェンジ",
                                               "プログラムチェンジ",
                                               "ピッチベンド",
                                               "アフタータッチ",
                                               "システムエクスクルーシブ",
                                               "テキストなどのメタイベント"};
    std::vector<std::string> out;
    if (otherTracks > 0) {
      out.push_back("ほかのトラック " + std::to_string(otherTracks) + " 個（音符 " +
                    std::to_string(otherNotes) + " 個）");
    }
    for (int k = 0; k < kCount; ++k) {
      if (counts_[k] > 0)
        out.push_back(std::string(kNames[k]) + " " + std::to_string(counts_[k]) + " 個");
    }
    return out;
  }

 private:
  std::array<std::uint64_t, kCount> counts_{};
};

struct Failure {
  std::string message;
};

// Builds the record from the chosen track's events, one at a time.
class RecordBuilder {
 public:
  RecordBuilder(bool ours, std::size_t maxLines, std::size_t expectedLines)
      : ours_(ours), maxLines_(maxLines) {
    lines_.reserve(expectedLines);
    for (int n = 0; n < 128; ++n) {
      noteOn_[n] = record::NoteOnLine(n);
      noteOff_[n] = record::NoteOffLine(n);
    }
    if (ours) {
      channel_ = kStartChannel;
      velocity_ = kStartVelocity;
    }
  }

  std::optional<Failure> Take(const TrackEvent& e, std::int64_t ms, Dropped& dropped) {
    offset_ = e.offset;
    failure_.reset();
    if (e.status == 0xFF) {
      Meta(e, ms, dropped);
    } else if (e.status == 0xF0 || e.status == 0xF7) {
      dropped.Add(Dropped::kSysex);
    } else {
      switch (e.status & 0xF0) {
        case 0x80:
          // In our files a 0x8n note-off is the end of a note that a line ended, no line itself.
          if (!ours_) NoteOff(e.status & 0x0F, e.data1, ms, dropped);
          break;
        case 0x90:
          if (e.data2 == 0) {
            NoteOff(e.status & 0x0F, e.data1, ms, dropped);
          } else {
            NoteOn(e.status & 0x0F, e.data1, e.data2, ms);
          }
          break;
        case 0xA0:
        case 0xD0:
          dropped.Add(Dropped::kAftertouch);
          break;
        case 0xB0:
          dropped.Add(Dropped::kController);
          break;
        case 0xC0:
          // In our files the "program=" line's text event right before it is the line.
          if (!ours_) dropped.Add(Dropped::kProgram);
          break;
        case 0xE0:
          dropped.Add(Dropped::kPitchBend);
          break;
      }
    }
    return failure_;
  }

  // A pause up to the end of the track, when it lasts beyond the last line.
  std::optional<Failure> End(std::int64_t ms, std::size_t offset) {
    offset_ = offset;
    failure_.reset();
    Wait(record::kPause, ms);
    return failure_;
  }

  std::optional<Failure> Start(std::string firstLine) {
    Emit(std::move(firstLine));
    return failure_;
  }
  std::vector<std::string> TakeLines() { return std::move(lines_); }

 private:
  void Meta(const TrackEvent& e, std::int64_t ms, Dropped& dropped) {
    if (e.type == 0x51 || e.type == 0x2F) return;  // the tempo map and the end are read apart
    if (ours_ && e.type == 0x01) {
      for (const std::string& line : TextLines(e.payload)) TextLine(line, ms);
    } else if (ours_ && e.type == 0x20 && e.payload.size() == 1 && Byte0(e) < 16) {
      Wait(record::kPause, ms);
      channel_ = static_cast<std::uint8_t>(Byte0(e) + 1);
      Emit(record::SettingLine(record::kChannel, *channel_));
    } else if (ours_ && e.type == 0x21 && e.payload.size() == 1 && Byte0(e) < 128) {
      Wait(record::kPause, ms);
      Emit(record::SettingLine(record::kDevice, Byte0(e)));
    } else {
      dropped.Add(Dropped::kMeta);
    }
  }

  static int Byte0(const TrackEvent& e) { return static_cast<unsigned char>(e.payload[0]); }

  // A line of our own file: written as it stands, and followed as playback follows it.
  void TextLine(const std::string& line, std::int64_t ms) {
    Wait(record::kPause, ms);
    Emit(line);
    if (stopped_) return;
    const record::ParsedLine parsed = record::Parse(line);
    if (!parsed.ok) {
      stopped_ = true;
      return;
    }
    const auto byte = static_cast<std::uint8_t>(parsed.value);
    if (parsed.key == record::kPause || parsed.key == record::kLength) {
      if (parsed.value > 0) linesMs_ += parsed.value;
    } else if (parsed.key == record::kChannel) {
      channel_ = wire::WireChannel(byte);
    } else if (parsed.key == record::kVelocity) {
      velocity_ = std::max<std::uint8_t>(1, wire::WireData(byte));
    } else if (parsed.key == record::kNoteOn || parsed.key == record::kNoteOff) {
      // The note event right behind it at the same time is this line's sound.
      lineSound_ = parsed.key == record::kNoteOn ? kOn : kOff;
      lineSoundMs_ = ms;
    }
  }

  bool LineSound(int kind, std::int64_t ms) {
    const bool is = lineSound_ == kind && lineSoundMs_ == ms;
    if (is) lineSound_ = kNone;
    return is;
  }

  void NoteOn(int channel, int note, int velocity, std::int64_t ms) {
    if (ours_ && LineSound(kOn, ms)) return;
    if (sounding_) ++cut_[*sounding_];
    const auto wantChannel = static_cast<std::uint8_t>(channel + 1);
    if (channel_ != wantChannel) {
      channel_ = wantChannel;
      Emit(record::SettingLine(record::kChannel, *channel_));
    }
    if (velocity_ != velocity) {
      velocity_ = static_cast<std::uint8_t>(velocity);
      Emit(record::SettingLine(record::kVelocity, *velocity_));
    }
    Wait(record::kPause, ms);
    Emit(noteOn_[note]);
    sounding_ = channel * 128 + note;
  }

  void NoteOff(int channel, int note, std::int64_t ms, Dropped& dropped) {
    if (ours_ && LineSound(kOff, ms)) return;
    const int id = channel * 128 + note;
    if (!ours_) {
      if (sounding_ == id) {
        sounding_.reset();
      } else if (cut_[id] > 0) {
        // The end of a note that a later note already cut: the record has ended it there.
        --cut_[id];
        dropped.Add(Dropped::kOverlapping);
        return;
      }
    }
    Wait(record::kLength, ms);
    Emit(noteOff_[note]);
  }

  // The wait lines up to `ms`, beyond what the lines so far wait.
  void Wait(const char* key, std::int64_t ms) {
    if (failure_ || stopped_) return;
    std::int64_t need = ms - linesMs_;
    if (need <= 0) return;
    const std::int64_t count = (need + kMaxWait - 1) / kMaxWait;
    if (static_cast<std::uint64_t>(count) > maxLines_ - std::min(maxLines_, lines_.size())) {
      TooLong();
      return;
    }
    while (need > 0) {
      const std::int64_t part = std::min<std::int64_t>(need, kMaxWait);
      lines_.push_back(record::SettingLine(key, static_cast<int>(part)));
      need -= part;
    }
    linesMs_ = ms;
    lineSound_ = kNone;
  }

  void Emit(std::string line) {
    if (failure_) return;
    if (lines_.size() >= maxLines_) {
      TooLong();
      return;
    }
    lines_.push_back(std::move(line));
    lineSound_ = kNone;
  }

  void TooLong() {
    failure_ = Failure{"演奏記録にすると " + std::to_string(maxLines_) +
                       " 行を超えます（オフセット " + std::to_string(offset_) + " のイベントで）"};
  }

  enum { kNone, kOn, kOff };

  bool ours_;
  std::size_t maxLines_;
  std::vector<std::string> lines_;
  std::array<std::string, 128> noteOn_;
  std::array<std::string, 128> noteOff_;
  std::optional<std::uint8_t> channel_;   // 1..16, unknown before the first note of another's file
  std::optional<std::uint8_t> velocity_;  // 1..127, likewise
  std::int64_t linesMs_ = 0;              // what the lines so far wait
  bool stopped_ = false;                  // after a line that stops playback, nothing waits
  int lineSound_ = kNone;
  std::int64_t lineSoundMs_ = 0;
  std::optional<int> sounding_;                // channel * 128 + note
  std::array<std::uint32_t, 16 * 128> cut_{};  // note-offs still owed by notes cut short
  std::size_t offset_ = 0;
  std::optional<Failure> failure_;
};

MidiReadResult Fail(std::string message) {
  MidiReadResult result;
  result.error = "MIDI ファイルを読めません: " + std::move(message);
  return result;
}

}  // namespace

MidiReadResult MidiToRecord(std::string_view bytes, std::size_t maxLines, int wantedTrack) {
  if (!LooksLikeMidiFile(bytes)) return Fail("先頭が MThd ではありません");
  if (bytes.size() < 14) {
    return Fail("ヘッダーが途中で切れています（ファイルは " + std::to_string(bytes.size()) +
                " バイト）");
  }
  const std::uint32_t headerLength = BigEndian(bytes, 4, 4);
  if (headerLength < 6 || headerLength > bytes.size() - 8) {
    return Fail("ヘッダーの長さ " + std::to_string(headerLength) +
                " バイトは不正です（オフセット 4）");
  }
  const std::uint32_t format = BigEndian(bytes, 8, 2);
  if (format > 2)
    return Fail("形式 " + std::to_string(format) + " には対応していません（0、1、2 のみ）");
  const std::uint32_t division = BigEndian(bytes, 12, 2);
  std::optional<Clock> baseClock;
  if (division & 0x8000) {
    const int fps = -static_cast<int>(static_cast<std::int8_t>(division >> 8));
    const std::uint64_t ticksPerFrame = division & 0xFF;
    if (fps != 24 && fps != 25 && fps != 29 && fps != 30) {
      return Fail("SMPTE のフレーム数 " + std::to_string(fps) + " は不正です（オフセット 12）");
    }
    if (ticksPerFrame == 0)
      return Fail("SMPTE のフレームあたりのティック数が 0 です（オフセット 13）");
    // 29 stands for 29.97 frames a second (drop frame).
    baseClock = fps == 29 ? Clock(100000000, 2997 * ticksPerFrame, false)
                          : Clock(1000000, fps * ticksPerFrame, false);
  } else {
    if (division == 0) return Fail("四分音符あたりのティック数が 0 です（オフセット 12）");
    baseClock = Clock(kDefaultTempo, division, true);
  }

  std::vector<Track> tracks;
  for (std::size_t pos = 8 + headerLength; pos < bytes.size();) {
    if (bytes.size() - pos < 8) {
      return Fail("チャンクの見出しが途中で切れています（オフセット " + std::to_string(pos) + "）");
    }
    const std::uint32_t length = BigEndian(bytes, pos + 4, 4);
    if (length > bytes.size() - pos - 8) {
      return Fail("チャンクの長さ " + std::to_string(length) +
                  " バイトがファイルの終わりを越えています（オフセット " + std::to_string(pos) +
                  "）");
    }
    if (bytes.substr(pos, 4) == "MTrk") {
      Track track;
      track.begin = pos + 8;
      track.end = pos + 8 + length;
      tracks.push_back(track);
    }
    pos += 8 + std::size_t{length};
  }
  if (tracks.empty()) return Fail("トラックがありません");

  // Every track is read once through: its faults, what it holds, and the tempo map of
  // formats 0 and 1, where the tempo events of all tracks set the time of every track.
  std::vector<Tempo> tempoMap;
  for (std::size_t t = 0; t < tracks.size(); ++t) {
    Track& track = tracks[t];
    TrackReader reader(bytes, track.begin, track.end, static_cast<int>(t + 1));
    TrackEvent e;
    while (reader.Next(e)) {
      ++track.events;
      if (e.status < 0xF0) track.hasChannelEvents = true;
      if (IsNoteOn(e)) {
        track.hasNotes = true;
        ++track.notes;
        track.channels |= static_cast<std::uint16_t>(1u << (e.status & 0x0F));
        if (track.lowest < 0 || e.data1 < track.lowest) track.lowest = e.data1;
        if (e.data1 > track.highest) track.highest = e.data1;
        if (e.data1 >= 60) ++track.fromMiddleC;
      }
      if (IsName(e) && !track.named) {
        track.named = true;
        track.name = e.payload;
        track.ours = NameIsOurs(e);
      }
      if (IsTempo(e) && format != 2) tempoMap.push_back({e.tick, TempoOf(e)});
    }
    if (!reader.Error().empty()) return Fail(reader.Error());
  }
  std::stable_sort(tempoMap.begin(), tempoMap.end(),
                   [](const Tempo& a, const Tempo& b) { return a.tick < b.tick; });

  std::vector<TrackSummary> summaries;
  for (std::size_t t = 0; t < tracks.size(); ++t) {
    const Track& track = tracks[t];
    TrackSummary summary;
    summary.number = static_cast<int>(t + 1);
    summary.name = TrackNameText(track.name);
    summary.channels = track.channels;
    summary.notes = track.notes;
    summary.lowest = track.lowest;
    summary.highest = track.highest;
    summary.fromMiddleC = track.fromMiddleC;
    summaries.push_back(std::move(summary));
  }
  auto failWithTracks = [&](std::string message) {
    MidiReadResult result = Fail(std::move(message));
    result.tracks = summaries;
    return result;
  };

  auto chosen = tracks.end();
  if (wantedTrack > 0) {
    if (static_cast<std::size_t>(wantedTrack) > tracks.size()) {
      return failWithTracks("トラック " + std::to_string(wantedTrack) + " はありません（" +
                            std::to_string(tracks.size()) + " トラック）");
    }
    chosen = tracks.begin() + (wantedTrack - 1);
    if (!chosen->hasNotes && !chosen->ours) {
      return failWithTracks("トラック " + std::to_string(wantedTrack) + " には音符がありません");
    }
  } else {
    chosen = std::find_if(tracks.begin(), tracks.end(), [](const Track& t) { return t.ours; });
  }
  if (chosen == tracks.end()) {
    // The melody: most notes from middle C up, then most notes, then the first; percussion
    // (every note on channel 10) only when nothing else has notes.
    auto better = [](const Track& a, const Track& b) {
      if (a.fromMiddleC != b.fromMiddleC) return a.fromMiddleC > b.fromMiddleC;
      return a.notes > b.notes;
    };
    for (auto t = tracks.begin(); t != tracks.end(); ++t) {
      if (!t->hasNotes || t->channels == (1u << 9)) continue;
      if (chosen == tracks.end() || better(*t, *chosen)) chosen = t;
    }
  }
  if (chosen == tracks.end()) {
    chosen = std::find_if(tracks.begin(), tracks.end(), [](const Track& t) { return t.hasNotes; });
  }
  if (chosen == tracks.end()) return failWithTracks("音符がありません");
  const bool ours = chosen->ours;

  Dropped dropped;
  std::uint64_t otherTracks = 0;
  std::uint64_t otherNotes = 0;
  for (const Track& t : tracks) {
    if (&t != &*chosen && t.hasChannelEvents) {
      ++otherTracks;
      otherNotes += t.notes;
    }
  }

  // Mostly a wait and a line an event: room for that, within the limit.
  RecordBuilder builder(ours, maxLines, std::min<std::uint64_t>(maxLines, 2 * chosen->events + 1));
  std::optional<Failure> failure =
      builder.Start(ours ? TextLines(chosen->name).front() : std::string(record::kMagic));
  Clock clock = *baseClock;
  std::size_t nextTempo = 0;
  auto msAt = [&](std::uint64_t tick) {
    while (nextTempo < tempoMap.size() && tempoMap[nextTempo].tick <= tick) {
      clock.SetTempo(tempoMap[nextTempo].tick, tempoMap[nextTempo].usPerQuarter);
      ++nextTempo;
    }
    return (clock.Us(tick) + 500) / 1000;
  };
  TrackReader reader(bytes, chosen->begin, chosen->end,
                     static_cast<int>(chosen - tracks.begin() + 1));
  TrackEvent e;
  std::uint64_t endTick = 0;
  std::size_t endOffset = chosen->end;
  bool nameSeen = false;
  while (!failure && reader.Next(e)) {
    endTick = e.tick;
    endOffset = e.offset;
    const std::int64_t ms = msAt(e.tick);
    if (format == 2 && IsTempo(e)) clock.SetTempo(e.tick, TempoOf(e));
    // Our track's name is line 0.
    const bool firstName = IsName(e) && !nameSeen;
    nameSeen = nameSeen || IsName(e);
    if (ours && firstName) continue;
    failure = builder.Take(e, ms, dropped);
  }
  if (!failure) failure = builder.End(msAt(endTick), endOffset);
  if (failure) return Fail(failure->message);

  MidiReadResult result;
  result.lines = builder.TakeLines();
  result.dropped = dropped.Describe(otherTracks, otherNotes);
  result.tracks = std::move(summaries);
  result.track = static_cast<int>(chosen - tracks.begin() + 1);
  result.ours = ours;
  return result;
}

}  // namespace melodan::midifile
