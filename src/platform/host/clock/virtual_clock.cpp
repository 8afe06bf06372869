#include "platform/host/clock/virtual_clock.h"

#include <algorithm>

#include "platform/machine/machine.h"

namespace hostclock {

void VirtualClock::WaitUntil(Nanoseconds deadline) {
  now_ = std::max(now_, std::min(deadline, NextDue()));
}

VirtualClock::Ticket VirtualClock::At(Nanoseconds when, Action action) {
  const Ticket ticket{when, nextOrder_++};
  events_.emplace(ticket, std::move(action));
  return ticket;
}

VirtualClock::Ticket VirtualClock::KeyBytesAt(Nanoseconds when, std::vector<std::uint8_t> codes) {
  return At(when, [codes = std::move(codes)](machine::Machine& pc) {
    for (const std::uint8_t code : codes) pc.keyboard().Enqueue(code);
  });
}

void VirtualClock::DeliverDue(machine::Machine& machine) {
  // An action may itself make machine calls; those must not run the queue again.
  if (delivering_) return;
  delivering_ = true;
  while (!events_.empty() && events_.begin()->first.first <= now_) {
    Action action = std::move(events_.begin()->second);
    events_.erase(events_.begin());
    action(machine);
  }
  delivering_ = false;
}

Nanoseconds NextWholeMicrosecond(Nanoseconds time) {
  return (time / machine::kMicrosecond + 1) * machine::kMicrosecond;
}

}  // namespace hostclock
