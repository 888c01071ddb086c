#include "platform/ui/timer.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/core/services.h"
#include "platform/ui/application.h"

namespace platform {

namespace {

std::vector<TTimer*>& AllTimers() {
  static std::vector<TTimer*> timers;
  return timers;
}

}  // namespace

TTimer::TTimer(TComponent* owner) : TComponent(owner) { AllTimers().push_back(this); }

TTimer::~TTimer() {
  auto& timers = AllTimers();
  timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
}

void TTimer::SetInterval(int ms) {
  if (ms == interval_) return;
  interval_ = std::max(0, ms);
  if (interval_ > 0) due_ = Windows().NowMs() + interval_;
  Windows().TimersRescheduled();
}

std::int64_t TTimer::NextDue() {
  std::int64_t next = std::numeric_limits<std::int64_t>::max();
  for (const TTimer* t : AllTimers()) {
    if (t->interval_ > 0) next = std::min(next, t->due_);
  }
  return next;
}

std::int64_t TTimer::NextDueUs() {
  const std::int64_t due = NextDue();
  return due == std::numeric_limits<std::int64_t>::max() ? due : due * 1000;
}

void TTimer::FireDue(std::int64_t now) {
  // A handler may start, stop or destroy timers: work on a snapshot and check each again.
  const std::vector<TTimer*> snapshot = AllTimers();
  bool ticked = false;
  for (TTimer* t : snapshot) {
    auto& timers = AllTimers();
    if (std::find(timers.begin(), timers.end(), t) == timers.end()) continue;
    if (t->interval_ <= 0 || t->due_ > now) continue;
    // One tick however late, like the platform's timer message; the grid keeps its phase.
    t->due_ += t->interval_;
    if (t->due_ <= now) t->due_ = now + t->interval_;
    ticked = true;
    if (t->OnTimer) {
      try {
        t->OnTimer(t);
      } catch (const std::exception& error) {
        Application().ShowException(error);
      }
    }
  }
  if (ticked) Windows().TimersRescheduled();
}

}  // namespace platform
