#pragma once
// The performance engine without a window: a note creator whose messages are kept, the
// document, the recorder and the player, and a host with a millisecond clock of its own whose
// alarm Drive() lets come, with whatever the test put between (the user's presses on a window
// that goes on handling messages).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "keyboard/midipipe/midpipe1.h"
#include "keyboard/performance/note_player.h"
#include "keyboard/performance/player.h"
#include "keyboard/performance/record_document.h"
#include "keyboard/performance/recorder.h"
#include "platform/sim/platform.h"

namespace testing_support {

// Keeps every short message with the host clock's time.
class TimedReceiver final : public midipipe::TgMpReceivable {
 public:
  TimedReceiver(platform::TComponent* owner, const std::int64_t& clock)
      : TgMpReceivable(owner), clock_(clock) {
    DefineRoles();
  }
  void ReceiveShortMsg(midipipe::TgMidiPipe*, std::uint32_t msg) override {
    messages.emplace_back(clock_, msg);
  }
  void ReceiveLongMsg(midipipe::TgMidiPipe*, platform::TStream*) override {}
  void Trigger() override {}
  std::vector<std::uint32_t> Messages() const {
    std::vector<std::uint32_t> out;
    for (const auto& m : messages) out.push_back(m.second);
    return out;
  }

  std::vector<std::pair<std::int64_t, std::uint32_t>> messages;

 private:
  const std::int64_t& clock_;
};

class EngineTest : public ::testing::Test, public melodan::performance::PlayerHost {
 public:
  static constexpr std::int64_t kNoWake = -1;

  EngineTest() {
    creator->SetReceiver(receiver);
    creator->SetCh(13);
    creator->SetVel(100);
  }

  std::int64_t NowUs() override { return clock * 1000; }
  // Kept as the length of the wait in whole ms: a wait ends at the first millisecond past it.
  void WakeAt(std::int64_t dueUs) override {
    wakeMs = (dueUs + 999) / 1000;
    waits.push_back(static_cast<int>(wakeMs - clock - 1));
  }
  void CancelWake() override { wakeMs = kNoWake; }

  // Lets the alarm come until none is set: the clock moves on, and whatever was due before
  // each alarm happens first.
  void Drive() {
    while (wakeMs != kNoWake) {
      while (!due.empty() && due.front().first <= wakeMs) {
        clock = due.front().first;
        auto action = std::move(due.front().second);
        due.erase(due.begin());
        action();
      }
      clock = std::max(clock, wakeMs);
      wakeMs = kNoWake;
      onWake();
    }
  }
  // `action` runs at `at`, between the player's steps.
  void During(std::int64_t at, std::function<void()> action) {
    due.emplace_back(at, std::move(action));
  }

  std::int64_t wakeMs = kNoWake;
  std::function<void()> onWake = [this] { player.Due(); };

  platform::sim::SimPlatform sim;
  std::int64_t clock = 0;
  std::vector<int> waits;
  std::vector<std::pair<std::int64_t, std::function<void()>>> due;
  std::unique_ptr<platform::TComponent> owner = std::make_unique<platform::TComponent>(nullptr);
  midipipe::TgMpCreateNote* creator = new midipipe::TgMpCreateNote(owner.get());
  TimedReceiver* receiver = new TimedReceiver(owner.get(), clock);
  melodan::performance::RecordDocument document;
  melodan::performance::Recorder recorder{document};
  melodan::performance::NotePlayer notes{*creator};
  melodan::performance::Player player{document, recorder, notes, *this};
};

}  // namespace testing_support
