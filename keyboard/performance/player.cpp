#include "keyboard/performance/player.h"

#include <cstdint>
#include <optional>

#include "keyboard/record/record_format.h"
#include "platform/core/exception.h"

namespace melodan::performance {

void Player::Run(int first) {
  running_ = true;
  recorder_.SetLineCount(document_.Count());
  next_ = first;
  step_ = Step::kNone;
  Continue();
}

void Player::Pause(int ms) { WaitFor(ms, Step::kPause); }

void Player::WaitFor(int ms, Step step) {
  step_ = step;
  // Past its time: the first look that finds the clock beyond the end of the wait ends it.
  host_.WakeAt(host_.NowUs() + std::int64_t{ms} * 1000 + 1);
}

void Player::Due() {
  const Step step = step_;
  step_ = Step::kNone;
  if (step == Step::kRunWait) {
    Continue();
  } else if (step == Step::kPause && listener_ != nullptr) {
    listener_->PauseOver();
  }
}

void Player::Abandon() {
  running_ = false;
  step_ = Step::kNone;
  host_.CancelWake();
}

void Player::Continue() {
  while (next_ < recorder_.LineCount() && running_) {
    const int line = next_++;
    if (const std::optional<int> waitMs = PlayLine(document_.Line(line))) {
      // Every wait line yields, a wait of 0 or less too, as the record was timed.
      WaitFor(*waitMs, Step::kRunWait);
      return;
    }
  }
  if (listener_ != nullptr) listener_->RunEnded();
}

std::optional<int> Player::PlayLine(const std::string& text) {
  const record::ParsedLine line = record::Parse(text);
  if (!line.ok) throw platform::Exception("'" + line.numberText + "' は整数ではありません");
  if (line.key == record::kNoteOn) {
    notes_.Start(static_cast<std::uint8_t>(line.value));
  } else if (line.key == record::kNoteOff) {
    // The note that ends is the one last started, whatever the line names.
    notes_.Stop();
  } else if (line.key == record::kLength || line.key == record::kPause) {
    return static_cast<int>(static_cast<std::int64_t>(line.value) * speedPercent_ / 100);
  } else if (line.key == record::kChannel) {
    notes_.SetChannel(static_cast<std::uint8_t>(line.value));
  } else if (line.key == record::kVelocity) {
    notes_.SetVelocity(static_cast<std::uint8_t>(line.value));
  } else if (line.key == record::kProgram) {
    notes_.ChangeProgram(static_cast<std::uint8_t>(record::ProgramByte(line.value)));
  }
  return std::nullopt;
}

}  // namespace melodan::performance
