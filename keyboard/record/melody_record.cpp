#include "keyboard/record/melody_record.h"

#include <algorithm>

#include "keyboard/record/record_format.h"

namespace melodan::midifile {

namespace {

constexpr int kKeys = 16 * 128;
constexpr int kPercussionChannelIndex = 9;  // channel 10

}  // namespace

MelodyBuilder::MelodyBuilder(std::size_t maxLines, bool percussion, std::size_t expectedLines)
    : lines_(maxLines, expectedLines), percussion_(percussion), keys_(kKeys), seen_(kKeys, 0) {
  lines_.Add(record::kMagic);
}

bool MelodyBuilder::Take(const TimedEvent& e) {
  if (pending_ && e.ms > momentMs_) Decide(true);
  endMs_ = e.ms;
  endOffset_ = e.offset;
  if (e.status == 0xFF) {
    if (!e.IsMeta(kTempoMeta) && !e.IsMeta(kEndOfTrackMeta)) dropped_.Add(DroppedCounts::kMeta);
  } else if (e.status == 0xF0 || e.status == 0xF7) {
    dropped_.Add(DroppedCounts::kSysex);
  } else if (e.ChannelIndex() == kPercussionChannelIndex && !percussion_) {
    dropped_.Add(DroppedCounts::kPercussion);
  } else {
    const int key = e.ChannelIndex() * 128 + e.data1;
    switch (e.Kind()) {
      case 0x80:
        Release(key, e);
        break;
      case 0x90:
        if (e.data2 == 0) {
          Release(key, e);
        } else {
          Strike(key, e);
        }
        break;
      case 0xC0:
        // Written before the next note on its channel, where the keyboard's program line goes.
        program_[static_cast<std::size_t>(e.ChannelIndex())] = e.data1;
        break;
      default:
        dropped_.AddUnheld(e.Kind());
        break;
    }
  }
  return !lines_.Failed();
}

TrackRecord MelodyBuilder::Finish() {
  // A note struck as the track ends would last no time.
  if (pending_) Decide(momentMs_ < endMs_);
  if (sounding_ >= 0) StopSounding(endMs_, endOffset_);
  for (const Key& key : keys_) {
    if (key.held && !key.sounded) dropped_.Add(DroppedCounts::kHidden);
  }
  lines_.At(endOffset_);
  lines_.WaitUntil(record::kPause, endMs_);
  return lines_.Take(dropped_);
}

void MelodyBuilder::Strike(int key, const TimedEvent& e) {
  pending_ = true;
  momentMs_ = e.ms;
  Key& k = keys_[static_cast<std::size_t>(key)];
  // Struck again before the earlier strike was heard: that one never will be.
  if (k.held && !k.sounded) dropped_.Add(DroppedCounts::kHidden);
  if (key == sounding_ && !soundingEnded_) {
    soundingEnded_ = true;
    soundingEndOffset_ = e.offset;
  }
  k = Key{true, false, e.data2, e.ms, e.offset};
  struck_.push_back(key);
}

void MelodyBuilder::Release(int key, const TimedEvent& e) {
  Key& k = keys_[static_cast<std::size_t>(key)];
  if (!k.held) return;  // a note-off of nothing held ends nothing
  k.held = false;
  pending_ = true;
  momentMs_ = e.ms;
  if (key == sounding_ && k.sounded) {
    soundingEnded_ = true;
    soundingEndOffset_ = e.offset;
  } else if (!k.sounded) {
    dropped_.Add(DroppedCounts::kHidden);
  }
}

void MelodyBuilder::Decide(bool mayStart) {
  pending_ = false;
  const std::int64_t t = momentMs_;
  NextStamp();
  // The moment's strikes that still sound after it, each once.
  candidates_.clear();
  for (const int key : struck_) {
    const Key& k = keys_[static_cast<std::size_t>(key)];
    if (k.held && seen_[static_cast<std::size_t>(key)] != stamp_) {
      seen_[static_cast<std::size_t>(key)] = stamp_;
      candidates_.push_back(key);
    }
  }
  struck_.clear();

  if (sounding_ >= 0 && !soundingEnded_) {
    const int top = Highest(candidates_);
    // Drums are heard by their hits, whatever their pitch: the latest one sounds.
    if (mayStart && top >= 0 && (Note(top) > Note(sounding_) || percussion_)) {
      dropped_.Add(DroppedCounts::kCut);
      const std::size_t offset = keys_[static_cast<std::size_t>(top)].offset;
      StopSounding(t, offset);
      Start(top, t, offset);
      // What sounded under the cut note, and the rest of the chord that cut it, stay under.
      under_.clear();
    } else {
      under_.insert(under_.end(), candidates_.begin(), candidates_.end());
      // Under a long note, only what is still held counts: the list never outgrows the keys.
      if (under_.size() > 2 * kKeys) {
        NextStamp();
        std::erase_if(under_, [this](int key) {
          const auto at = static_cast<std::size_t>(key);
          if (!keys_[at].held || seen_[at] == stamp_) return true;
          seen_[at] = stamp_;
          return false;
        });
      }
    }
    return;
  }

  std::size_t offset = soundingEndOffset_;
  if (sounding_ >= 0) {
    // Notes begun while it sounded may follow it: a melody played legato downwards.
    for (const int key : under_) {
      const Key& k = keys_[static_cast<std::size_t>(key)];
      if (k.held && k.beginMs > soundingBeginMs_ &&
          seen_[static_cast<std::size_t>(key)] != stamp_) {
        seen_[static_cast<std::size_t>(key)] = stamp_;
        candidates_.push_back(key);
      }
    }
    StopSounding(t, offset);
  }
  under_.clear();
  soundingEnded_ = false;
  if (!mayStart) return;
  const int next = Highest(candidates_);
  if (next < 0) return;
  const Key& chosen = keys_[static_cast<std::size_t>(next)];
  if (chosen.beginMs == t) offset = chosen.offset;
  Start(next, t, offset);
  for (const int key : candidates_) {
    if (key != next && keys_[static_cast<std::size_t>(key)].beginMs > chosen.beginMs) {
      under_.push_back(key);
    }
  }
}

void MelodyBuilder::NextStamp() {
  if (++stamp_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    stamp_ = 1;
  }
}

// The highest note; of two at the same pitch, the one begun first.
int MelodyBuilder::Highest(const std::vector<int>& keys) const {
  int best = -1;
  for (const int key : keys) {
    if (best < 0 || Note(key) > Note(best) ||
        (Note(key) == Note(best) && keys_[static_cast<std::size_t>(key)].beginMs <
                                        keys_[static_cast<std::size_t>(best)].beginMs)) {
      best = key;
    }
  }
  return best;
}

void MelodyBuilder::Start(int key, std::int64_t ms, std::size_t offset) {
  lines_.At(offset);
  Key& k = keys_[static_cast<std::size_t>(key)];
  const int index = key / 128;
  const auto channel = static_cast<std::uint8_t>(index + 1);
  if (channel_ != channel) {
    channel_ = channel;
    lines_.Add(record::SettingLine(record::kChannel, channel));
  }
  const std::optional<std::uint8_t>& program = program_[static_cast<std::size_t>(index)];
  std::optional<std::uint8_t>& sent = programSent_[static_cast<std::size_t>(index)];
  if (program && sent != program) {
    sent = program;
    lines_.Add(record::SettingLine(record::kProgram, *program + 1));
  }
  if (velocity_ != k.velocity) {
    velocity_ = k.velocity;
    lines_.Add(record::SettingLine(record::kVelocity, k.velocity));
  }
  lines_.WaitUntil(record::kPause, ms);
  lines_.Add(NoteOnText(Note(key)));
  sounding_ = key;
  soundingBeginMs_ = k.beginMs;
  k.sounded = true;
}

void MelodyBuilder::StopSounding(std::int64_t ms, std::size_t offset) {
  lines_.At(offset);
  lines_.WaitUntil(record::kLength, ms);
  lines_.Add(NoteOffText(Note(sounding_)));
  sounding_ = -1;
}

}  // namespace melodan::midifile
