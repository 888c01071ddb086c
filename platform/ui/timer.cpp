#include "platform/ui/timer.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/window_system.h"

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
  if (ms == interval_ && !once_) return;
  once_ = false;
  interval_ = std::max(0, ms);
  // Periodic timers keep to whole milliseconds, as the platform's own timers do.
  if (interval_ > 0) dueUs_ = (Windows().NowMs() + interval_) * 1000;
  Windows().TimersRescheduled();
}

void TTimer::FireOnceAt(std::int64_t dueUs) {
  interval_ = 0;
  once_ = true;
  dueUs_ = dueUs;
  Windows().TimersRescheduled();
}

std::int64_t TTimer::NextDueUs() {
  std::int64_t next = std::numeric_limits<std::int64_t>::max();
  for (const TTimer* t : AllTimers()) {
    if (t->Running()) next = std::min(next, t->dueUs_);
  }
  return next;
}

std::int64_t TTimer::NextDue() {
  const std::int64_t dueUs = NextDueUs();
  return dueUs == std::numeric_limits<std::int64_t>::max() ? dueUs : (dueUs + 999) / 1000;
}

void TTimer::FireDue(std::int64_t nowUs) {
  // A handler may start, stop or destroy timers: work on a snapshot and check each again.
  const std::vector<TTimer*> snapshot = AllTimers();
  const std::int64_t nowOnGridUs = nowUs / 1000 * 1000;
  bool ticked = false;
  for (TTimer* t : snapshot) {
    auto& timers = AllTimers();
    if (std::find(timers.begin(), timers.end(), t) == timers.end()) continue;
    if (!t->Running() || t->dueUs_ > nowUs) continue;
    if (t->once_) {
      t->once_ = false;
    } else {
      // One tick however late, like the platform's timer message; the grid keeps its phase.
      const std::int64_t periodUs = std::int64_t{t->interval_} * 1000;
      t->dueUs_ += periodUs;
      if (t->dueUs_ <= nowUs) t->dueUs_ = nowOnGridUs + periodUs;
    }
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
