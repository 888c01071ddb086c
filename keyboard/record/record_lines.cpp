/*
 * Gathers record lines under a line limit while tracking how many milliseconds they wait in total.
 * Passing the limit sets error_, after which WaitUntil and Add do nothing and Take returns the
 * error without lines. The caller sets the offset through At beforehand, so the message points at
 * the right event.
 */
#include "keyboard/record/record_lines.h"

#include <algorithm>

#include "keyboard/record/record_format.h"

namespace melodan::midifile {

namespace {

constexpr int kMaxWait = 99999;  // bytes 9–13 of a line hold five digits

struct NoteTexts {
  std::array<std::string, 128> on;
  std::array<std::string, 128> off;
  NoteTexts() {
    for (int n = 0; n < 128; ++n) {
      on[n] = record::NoteOnLine(n);
      off[n] = record::NoteOffLine(n);
    }
  }
};

// Built on first use and kept, so the references handed out by NoteOnText and NoteOffText stay
// valid.
const NoteTexts& Texts() {
  static const NoteTexts texts;
  return texts;
}

}  // namespace

std::vector<std::string> DroppedCounts::Describe(std::uint64_t otherTracks,
                                                 std::uint64_t otherNotes) const {
  // Indexed by Kind: the order must follow the enum.
  static const char* const kNames[kCount] = {"高い音に途中で切られた音符",
                                             "重なって鳴らなかった音符",
                                             "チャンネル 10（打楽器）のイベント",
                                             "コントロールチェンジ",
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
    if (counts_[k] > 0) {
      out.push_back(std::string(kNames[k]) + " " + std::to_string(counts_[k]) + " 個");
    }
  }
  return out;
}

RecordLines::RecordLines(std::size_t maxLines, std::size_t expectedLines) : maxLines_(maxLines) {
  lines_.reserve(std::min(maxLines, expectedLines));
}

bool RecordLines::WaitUntil(const char* key, std::int64_t ms) {
  if (Failed()) return false;
  // ms is counted from the start of the track, not from the last line. Nothing is written when
  // text lines have already waited past it.
  std::int64_t need = ms - waitedMs_;
  if (need <= 0) return false;
  // Rounded up: 250000 ms takes three lines, 99999, 99999 and 50002.
  const std::int64_t count = (need + kMaxWait - 1) / kMaxWait;
  // Checked before the first push, so a huge wait fails at once instead of filling memory. The min
  // keeps the unsigned subtraction from wrapping.
  if (static_cast<std::uint64_t>(count) > maxLines_ - std::min(maxLines_, lines_.size())) {
    TooLong();
    return false;
  }
  while (need > 0) {
    const std::int64_t part = std::min<std::int64_t>(need, kMaxWait);
    lines_.push_back(record::SettingLine(key, static_cast<int>(part)));
    need -= part;
  }
  waitedMs_ = ms;
  return true;
}

void RecordLines::Add(std::string line) {
  if (Failed()) return;
  if (lines_.size() >= maxLines_) {
    TooLong();
    return;
  }
  lines_.push_back(std::move(line));
}

void RecordLines::TooLong() {
  error_ = "演奏記録にすると " + std::to_string(maxLines_) + " 行を超えます（オフセット " +
           std::to_string(offset_) + " のイベントで）";
}

// Moves the lines out, so it belongs at the very end. The dropped counts are returned on failure
// too.
TrackRecord RecordLines::Take(DroppedCounts dropped) {
  TrackRecord record;
  if (Failed()) {
    record.error = error_;
  } else {
    record.lines = std::move(lines_);
  }
  record.dropped = dropped;
  return record;
}

// The index is unchecked: note must be 0 to 127.
const std::string& NoteOnText(int note) { return Texts().on[static_cast<std::size_t>(note)]; }
const std::string& NoteOffText(int note) { return Texts().off[static_cast<std::size_t>(note)]; }

}  // namespace melodan::midifile
