// Pacing virtual time against a wall clock, for the hosts a player watches. The machine runs
// on its virtual clock as fast as it can while it is at most a small slack ahead of the wall;
// further ahead, the host sleeps until the wall has caught up with it or input arrives. So the
// machine wakes a few hundred times a second instead of at every timer tick, and its rates
// match the wall clock's over any stretch longer than the slack. Behind the wall, the machine
// runs on without sleeping and makes the lag up; a stall longer than kLongestStall (a stopped
// process) is skipped instead, and time resumes where it was. The wall clock and its sleep are
// the host's (a thread's timed wait, the browser's sleep, a test's fake).
#pragma once

#include "platform/machine/clock.h"

namespace hostclock {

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
  // How far the machine may run ahead of the wall before the host sleeps: the picture may be
  // early by this much, which no player can tell. At 1024 ticks a second, 4 ms makes about 210
  // wakes a second (1 ms: 530; 8 ms: 115, but a key then takes some 3 ms longer to show).
  static constexpr Nanoseconds kSlack = 4 * machine::kMillisecond;
  // A lag longer than this is a stall, not lag to be made up.
  static constexpr Nanoseconds kLongestStall = 100 * machine::kMillisecond;

  // Machine time 0 is the wall's time now.
  explicit Pacer(WallClock& wall);

  // The machine is about to move its time to `machineTime`. Returns false when it may go on
  // (at most `slack` ahead of the wall); true after a sleep (the wall caught up, or input
  // arrived): take the input and ask again.
  bool Hold(Nanoseconds machineTime, Nanoseconds slack = kSlack);

  // Where the wall clock is, in machine time.
  Nanoseconds WallNow() { return wall_.Now() - origin_; }

 private:
  WallClock& wall_;
  Nanoseconds origin_;  // the wall's time at machine time 0, moved on by each skipped stall
};

}  // namespace hostclock
