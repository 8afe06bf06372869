#include "platform/host/clock/pacer.h"

namespace hostclock {

Pacer::Pacer(WallClock& wall, Nanoseconds slack)
    : wall_(wall), slack_(slack), origin_(wall.Now()) {}

bool Pacer::Hold(Nanoseconds machineTime) {
  const Nanoseconds wall = WallNow();
  if (wall - machineTime > kLongestStall) {
    origin_ += wall - machineTime;
    return false;
  }
  if (machineTime - wall <= slack_) return false;
  wall_.SleepUntil(machineTime + origin_);
  return true;
}

}  // namespace hostclock
