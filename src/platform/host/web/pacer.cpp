/*
 * Keeps machine time near the wall's, by sleeping or by moving the origin.
 */
#include "platform/host/web/pacer.h"

namespace webhost {

bool Pacer::Hold(Nanoseconds machineTime) {
  const Nanoseconds ahead = machineTime - WallNow();
  if (ahead > kSlack) {
    wall_.SleepUntil(origin_ + machineTime);
    return true;
  }
  // Wall 250, machine 100: the origin moves on 150.
  if (-ahead > kLongestStall) origin_ -= ahead;
  return false;
}

}  // namespace webhost
