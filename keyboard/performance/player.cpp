#include "keyboard/performance/player.h"

#include <cstdint>

#include "keyboard/record/record_format.h"
#include "platform/core/exception.h"

namespace melodan::performance {

void Player::Run(int first) {
  running_ = true;
  recorder_.SetLineCount(document_.Count());
  for (int i = first; i < recorder_.LineCount() && running_; ++i) PlayLine(document_.Line(i));
}

void Player::Loop(const std::function<void()>& pass) {
  running_ = true;
  while (running_) {
    pass();
    host_.Wait(kLoopPauseMs);
  }
}

void Player::PlayLine(const std::string& text) {
  const record::ParsedLine line = record::Parse(text);
  if (!line.ok) throw platform::Exception("'" + line.numberText + "' は整数ではありません");
  if (line.key == record::kNoteOn) {
    notes_.Start(static_cast<std::uint8_t>(line.value));
  } else if (line.key == record::kNoteOff) {
    // The note that ends is the one last started, whatever the line names.
    notes_.Stop();
  } else if (line.key == record::kLength || line.key == record::kPause) {
    host_.Wait(static_cast<int>(static_cast<std::int64_t>(line.value) * speedPercent_ / 100));
  } else if (line.key == record::kChannel) {
    notes_.SetChannel(static_cast<std::uint8_t>(line.value));
  } else if (line.key == record::kVelocity) {
    notes_.SetVelocity(static_cast<std::uint8_t>(line.value));
  } else if (line.key == record::kProgram) {
    notes_.ChangeProgram(static_cast<std::uint8_t>(record::ProgramByte(line.value)));
  }
}

}  // namespace melodan::performance
