// Pacing virtual time against the browser's clock. The machine runs on its virtual clock as
// fast as it can while it is at most a small slack ahead of the wall; further ahead, the page
// sleeps until the wall has caught up with it or input arrives. Behind the wall the machine
// runs on and makes the lag up; a stall longer than kLongestStall (a hidden tab, whose timers
// the browser holds back) is skipped instead, and time resumes where it was.
#pragma once

#include "platform/machine/clock.h"

namespace webhost {

using machine::Nanoseconds;

class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual Nanoseconds Now() = 0;
  // Sleeps until Now() reads `wall`, or less if input arrives first.
  virtual void SleepUntil(Nanoseconds wall) = 0;
};

class Pacer {
 public:
  // A browser holds repeated short timers to about 4 ms, so a slack below that would only
  // add wakes that come late anyway.
  static constexpr Nanoseconds kSlack = 4 * machine::kMillisecond;
  static constexpr Nanoseconds kLongestStall = 100 * machine::kMillisecond;

  // Machine time 0 is the wall's time now.
  explicit Pacer(WallClock& wall) : wall_(wall), origin_(wall.Now()) {}

  // The machine is about to move its time to `machineTime`. Returns false when it may go on;
  // true after a sleep (the wall caught up, or input arrived): take the input and ask again.
  bool Hold(Nanoseconds machineTime);

  // Where the wall clock is, in machine time.
  Nanoseconds WallNow() { return wall_.Now() - origin_; }

 private:
  WallClock& wall_;
  Nanoseconds origin_;  // the wall's time at machine time 0, moved on by each skipped stall
};

}  // namespace webhost
