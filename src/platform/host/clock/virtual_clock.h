// Virtual time, the clock of every host: it starts at 0 and moves only when the program waits
// (a wait moves it to its deadline, or to the next input due if that is sooner) or touches a
// port (1 µs each). Input is a queue of actions at machine times, each handed to the machine
// at the first moment the machine looks at or after its time. The same actions at the same
// times give the same run, bit for bit, whichever host drives the clock. Owned by a host.
#pragma once

#include <cstdint>
#include <functional>
#include <queue>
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
  void ChargePortAccess() { now_ += kPortAccessTime; }
  // Moves time on to `deadline`, or to the next action due if that comes first.
  void WaitUntil(Nanoseconds deadline);

  // Runs `action` on the machine once time reaches `when`. Actions due at the same time run
  // in the order they were scheduled.
  void At(Nanoseconds when, Action action);
  // Runs the actions due by Now().
  void DeliverDue(machine::Machine& machine);
  // When the next action is due (the clock's range's end when none is queued).
  Nanoseconds NextDue() const;
  std::size_t Pending() const { return events_.size(); }

 private:
  struct Event {
    Nanoseconds when;
    std::uint64_t order;
    Action action;
  };
  struct Later {
    bool operator()(const Event& a, const Event& b) const {
      return a.when != b.when ? a.when > b.when : a.order > b.order;
    }
  };

  Nanoseconds now_ = 0;
  std::uint64_t nextOrder_ = 0;
  std::priority_queue<Event, std::vector<Event>, Later> events_;
  bool delivering_ = false;
};

// The first whole microsecond after `time`: where a host puts input it takes at `time`, so
// that the input falls after every moment the machine has already looked at, and a script
// can name its time exactly.
Nanoseconds NextWholeMicrosecond(Nanoseconds time);

}  // namespace hostclock
