// Virtual time, the clock of every host: it starts at 0 and moves only when the program waits
// (a wait moves it to its deadline, or to the next input due if that is sooner) or touches a
// port (1 µs each). Input is a queue of actions at machine times, each handed to the machine
// at the first moment the machine looks at or after its time. The same actions at the same
// times give the same run, bit for bit, whichever host drives the clock. Owned by a host.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "platform/machine/clock.h"

namespace machine {
class Machine;
}

namespace hostclock {

using machine::Nanoseconds;

class VirtualClock {
 public:
  static constexpr Nanoseconds kPortAccessTime = machine::kMicrosecond;

  using Action = std::function<void(machine::Machine&)>;

  Nanoseconds Now() const { return now_; }
  void ChargePortAccess() {
    if (now_ + kPortAccessTime >= nextLook_) LookUntil(now_ + kPortAccessTime);
    now_ += kPortAccessTime;
  }
  // Moves time on to `deadline`, or to the next action due if that comes first.
  void WaitUntil(Nanoseconds deadline);

  // Names a scheduled action, so that it can be taken back before it runs.
  using Ticket = std::pair<Nanoseconds, std::uint64_t>;

  // Runs `action` on the machine once time reaches `when`. Actions due at the same time run
  // in the order they were scheduled.
  Ticket At(Nanoseconds when, Action action);
  // The scan codes a keyboard sends, put in the machine's keyboard at `when`.
  Ticket KeyBytesAt(Nanoseconds when, std::vector<std::uint8_t> codes);
  // Takes a scheduled action back; nothing if it has run already. A host must take back what
  // it no longer means to do rather than leave it to do nothing: every action due is a moment
  // at which a wait ends, and a run on another host would not stop there.
  void Cancel(const Ticket& ticket) { events_.erase(ticket); }
  // Runs the actions due by Now().
  void DeliverDue(machine::Machine& machine);
  // When the next action is due (the clock's range's end when none is queued).
  // Asked on nearly every port access, so kept where the call can be inlined.
  Nanoseconds NextDue() const {
    return events_.empty() ? std::numeric_limits<Nanoseconds>::max() : events_.begin()->first.first;
  }
  std::size_t Pending() const { return events_.size(); }

  using Look = std::function<void()>;
  // Runs `look` as time reaches or passes `when`, on the machine as the program left it there,
  // before the program does anything at that time. A look ends no wait and costs no time: a
  // snapshot at a moment must not change what happens at that moment. Looks due at the same
  // time run in the order they were scheduled.
  void LookAt(Nanoseconds when, Look look);

 private:
  Nanoseconds now_ = 0;
  std::uint64_t nextOrder_ = 0;
  std::map<Ticket, Action> events_;  // in time order, then in the order scheduled
  std::map<Ticket, Look> looks_;     // the same
  Nanoseconds nextLook_ = std::numeric_limits<Nanoseconds>::max();

  // Runs the looks due by `time`, the time the clock is about to move to.
  void LookUntil(Nanoseconds time);
  bool delivering_ = false;
};

// The first whole microsecond after `time`: where a host puts input it takes at `time`, so
// that the input falls after every moment the machine has already looked at, and a script
// can name its time exactly.
Nanoseconds NextWholeMicrosecond(Nanoseconds time);

}  // namespace hostclock
