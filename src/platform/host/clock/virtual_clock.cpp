#include "platform/host/clock/virtual_clock.h"

#include <algorithm>
#include <limits>

namespace hostclock {

void VirtualClock::WaitUntil(Nanoseconds deadline) {
  now_ = std::max(now_, std::min(deadline, NextDue()));
}

void VirtualClock::At(Nanoseconds when, Action action) {
  events_.push(Event{when, nextOrder_++, std::move(action)});
}

void VirtualClock::DeliverDue(machine::Machine& machine) {
  // An action may itself make machine calls; those must not run the queue again.
  if (delivering_) return;
  delivering_ = true;
  while (!events_.empty() && events_.top().when <= now_) {
    Action action = events_.top().action;
    events_.pop();
    action(machine);
  }
  delivering_ = false;
}

Nanoseconds VirtualClock::NextDue() const {
  return events_.empty() ? std::numeric_limits<Nanoseconds>::max() : events_.top().when;
}

Nanoseconds NextWholeMicrosecond(Nanoseconds time) {
  return (time / machine::kMicrosecond + 1) * machine::kMicrosecond;
}

}  // namespace hostclock
