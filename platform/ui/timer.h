#pragma once
// Window timers on the program's 1 ms clock. A timer ticks every Interval milliseconds while
// its interval is above 0; setting the interval it already has does not restart its period.
// Ticks are delivered by the message loop, between handlers, never inside one.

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
  bool Running() const { return interval_ > 0; }
  TNotifyEvent OnTimer;

  // For the message loops of the back ends.
  static std::int64_t NextDue();    // INT64_MAX when no timer runs
  static std::int64_t NextDueUs();  // the same on the microsecond clock
  static void FireDue(std::int64_t now);

 private:
  int interval_ = 0;
  std::int64_t due_ = 0;
};

}  // namespace platform
