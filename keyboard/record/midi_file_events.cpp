#include "keyboard/record/midi_file_events.h"

#include <algorithm>

#include "keyboard/record/record_format.h"
#include "platform/core/text.h"

namespace melodan::midifile {

namespace {

constexpr std::int64_t kMaxUs = std::int64_t{1} << 62;
constexpr std::uint32_t kDefaultTempo = 500000;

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

// The events of one track chunk in order, up to End of Track or the chunk's end, in ticks.
class TrackReader {
 public:
  TrackReader(std::string_view file, std::size_t begin, std::size_t end, int number)
      : file_(file), pos_(begin), end_(end), number_(number) {}

  // False at the end of the track or on a fault (then Error() tells it).
  bool Next(TimedEvent& event) {
    if (ended_ || pos_ >= end_) return false;
    event = TimedEvent{};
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
    if (end_ - pos_ < length) {
      return Fail("のイベントがチャンクの終わりで切れています", event.offset);
    }
    event.payload = file_.substr(pos_, length);
    pos_ += length;
    if (event.IsMeta(kEndOfTrackMeta)) ended_ = true;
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

// Ticks to microseconds for ticks that never go back. The start of the current tempo is kept
// exactly, as whole µs plus a remainder in 1/den µs.
class Clock {
 public:
  explicit Clock(const TickLength& length)
      : num_(length.num), den_(length.den), tempoApplies_(length.tempoApplies) {}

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

std::uint32_t TempoOf(const TimedEvent& e) {
  return e.payload.size() >= 3 ? BigEndian(e.payload, 0, 3) : kDefaultTempo;
}

MidiFileTracks Fail(std::string message) {
  MidiFileTracks file;
  file.error = std::move(message);
  return file;
}

}  // namespace

MidiFileTracks ReadMidiFile(std::string_view bytes) {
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
  MidiFileTracks file;
  file.bytes = bytes;
  file.format = static_cast<int>(BigEndian(bytes, 8, 2));
  if (file.format > 2) {
    return Fail("形式 " + std::to_string(file.format) + " には対応していません（0、1、2 のみ）");
  }
  const std::uint32_t division = BigEndian(bytes, 12, 2);
  if (division & 0x8000) {
    const int fps = -static_cast<int>(static_cast<std::int8_t>(division >> 8));
    const std::uint64_t ticksPerFrame = division & 0xFF;
    if (fps != 24 && fps != 25 && fps != 29 && fps != 30) {
      return Fail("SMPTE のフレーム数 " + std::to_string(fps) + " は不正です（オフセット 12）");
    }
    if (ticksPerFrame == 0) {
      return Fail("SMPTE のフレームあたりのティック数が 0 です（オフセット 13）");
    }
    // A second over the frames and their ticks; 29 stands for 29.97 frames a second (drop
    // frame). Tempo has no say.
    file.tickLength = fps == 29 ? TickLength{100000000, 2997 * ticksPerFrame, false}
                                : TickLength{1000000, fps * ticksPerFrame, false};
  } else {
    if (division == 0) return Fail("四分音符あたりのティック数が 0 です（オフセット 12）");
    file.tickLength = TickLength{kDefaultTempo, division, true};
  }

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
      TrackChunk track;
      track.summary.number = static_cast<int>(file.tracks.size() + 1);
      track.begin = pos + 8;
      track.end = pos + 8 + length;
      file.tracks.push_back(track);
    }
    pos += 8 + std::size_t{length};
  }
  if (file.tracks.empty()) return Fail("トラックがありません");

  // Every track is read once through: its faults, what it holds, and the tempo map of
  // formats 0 and 1, where the tempo events of all tracks set the time of every track.
  for (TrackChunk& track : file.tracks) {
    TrackSummary& summary = track.summary;
    TrackReader reader(bytes, track.begin, track.end, summary.number);
    bool named = false;
    TimedEvent e;
    while (reader.Next(e)) {
      ++track.events;
      if (e.IsChannelMessage()) track.hasChannelEvents = true;
      if (e.IsNoteOn()) {
        ++summary.notes;
        summary.channels |= static_cast<std::uint16_t>(1u << e.ChannelIndex());
        if (summary.lowest < 0 || e.data1 < summary.lowest) summary.lowest = e.data1;
        if (e.data1 > summary.highest) summary.highest = e.data1;
        if (e.data1 >= 60) ++summary.fromMiddleC;
      }
      if (e.IsMeta(kTrackNameMeta) && !named) {
        named = true;
        track.nameBytes = e.payload;
        summary.ours = e.payload.substr(0, sizeof(record::kMagic) - 1) == record::kMagic;
      }
      if (e.IsMeta(kTempoMeta) && file.format != 2) file.tempoMap.push_back({e.tick, TempoOf(e)});
    }
    if (!reader.Error().empty()) return Fail(reader.Error());
    summary.name = TrackNameText(track.nameBytes);
  }
  std::stable_sort(file.tempoMap.begin(), file.tempoMap.end(),
                   [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
  return file;
}

void ForEachTimedEvent(const MidiFileTracks& file, int number,
                       const std::function<bool(const TimedEvent&)>& take) {
  if (number < 1 || static_cast<std::size_t>(number) > file.tracks.size()) return;
  const TrackChunk& track = file.tracks[static_cast<std::size_t>(number - 1)];
  Clock clock(file.tickLength);
  std::size_t nextTempo = 0;
  TrackReader reader(file.bytes, track.begin, track.end, number);
  TimedEvent e;
  while (reader.Next(e)) {
    while (nextTempo < file.tempoMap.size() && file.tempoMap[nextTempo].tick <= e.tick) {
      clock.SetTempo(file.tempoMap[nextTempo].tick, file.tempoMap[nextTempo].usPerQuarter);
      ++nextTempo;
    }
    e.ms = (clock.Us(e.tick) + 500) / 1000;
    // A pattern of format 2 keeps its own tempo, from its own event on.
    if (file.format == 2 && e.IsMeta(kTempoMeta)) clock.SetTempo(e.tick, TempoOf(e));
    if (!take(e)) return;
  }
}

}  // namespace melodan::midifile
