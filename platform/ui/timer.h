#pragma once
// Window timers on the program's 1 ms clock. A timer ticks every Interval milliseconds while
// its interval is above 0; setting the interval it already has does not restart its period.
// A timer can instead fire once at a time on the microsecond clock (FireOnceAt), for what must
// happen on time to a fraction of a millisecond (playback's waits). Ticks are delivered by the
// message loop, between handlers, never inside one.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/ui/controls.h"

namespace platform {

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;
  int Interval() const { return interval_; }
  void SetInterval(int ms);
  bool Running() const { return interval_ > 0 || once_; }
  // Fires once, at the first look of the message loop at or after `dueUs` (Windows().NowUs()),
  // and stops; replaces a time or an interval set before. SetInterval(0) stops it unfired.
  void FireOnceAt(std::int64_t dueUs);
  TNotifyEvent OnTimer;

  // For the message loops of the back ends.
  static std::int64_t NextDue();    // INT64_MAX when no timer runs; rounded up to the ms
  static std::int64_t NextDueUs();  // the same on the microsecond clock
  static void FireDue(std::int64_t nowUs);

 private:
  int interval_ = 0;
  bool once_ = false;
  std::int64_t dueUs_ = 0;
};

}  // namespace platform
