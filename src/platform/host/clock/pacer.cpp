/*
 * Sleeps while machine time is ahead of the wall clock by more than the slack; an overlong stall
 * shifts the origin instead of being caught up.
 */
#include "platform/host/clock/pacer.h"

namespace hostclock {

Pacer::Pacer(WallClock& wall) : wall_(wall), origin_(wall.Now()) {}

bool Pacer::Hold(Nanoseconds machineTime, Nanoseconds slack) {
  const Nanoseconds wall = WallNow();
  if (wall - machineTime > kLongestStall) {
    origin_ += wall - machineTime;
    return false;
  }
  if (machineTime - wall <= slack) return false;
  wall_.SleepUntil(machineTime + origin_);
  return true;
}

}  // namespace hostclock
