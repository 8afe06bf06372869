/*
 * Keeps two queues ordered by time and then by one shared serial number. Actions end a wait and
 * run when the host asks for delivery; looks run inside the step that moves time, before the clock
 * shows the new time.
 */
#include "platform/host/clock/virtual_clock.h"

#include <algorithm>

#include "platform/machine/machine.h"

namespace hostclock {

void VirtualClock::WaitUntil(Nanoseconds deadline) {
  // Time never moves back: at 10, with a deadline of 30 and an undelivered action at 7, it stays
  // 10.
  const Nanoseconds until = std::max(now_, std::min(deadline, NextDue()));
  if (until >= nextLook_) LookUntil(until);
  now_ = until;
}

void VirtualClock::LookAt(Nanoseconds when, Look look) {
  looks_.emplace(Ticket{when, nextOrder_++}, std::move(look));
  nextLook_ = looks_.begin()->first.first;
}

void VirtualClock::LookUntil(Nanoseconds time) {
  while (!looks_.empty() && looks_.begin()->first.first <= time) {
    Look look = std::move(looks_.begin()->second);
    looks_.erase(looks_.begin());
    // Already off the queue, so a look may itself schedule another.
    look();
  }
  nextLook_ =
      looks_.empty() ? std::numeric_limits<Nanoseconds>::max() : looks_.begin()->first.first;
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
  // Strictly later, even from a whole microsecond: 2000 ns gives 3000.
  return (time / machine::kMicrosecond + 1) * machine::kMicrosecond;
}

}  // namespace hostclock
