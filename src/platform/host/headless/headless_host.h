// The headless host: virtual time that starts at 0 and moves only when the program waits
// (HLT jumps to the next due event) or touches a port (1 µs each). Input comes from events
// scheduled at virtual times. The same events always give the same run, bit for bit.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <queue>
#include <string>
#include <vector>

#include "platform/machine/host.h"

namespace headless {

using machine::Nanoseconds;

class HeadlessHost : public machine::Host {
 public:
  static constexpr Nanoseconds kPortAccessTime = machine::kMicrosecond;

  using Action = std::function<void(machine::Machine&)>;

  // Console text is kept (Console()) and, when `echo` is set, also written there.
  explicit HeadlessHost(std::ostream* echo = nullptr) : echo_(echo) {}

  // Runs `action` on the machine once virtual time reaches `when`. Actions due at the same
  // time run in the order they were scheduled.
  void At(Nanoseconds when, Action action);

  // Convenience for tests and scripts: scan codes from the keyboard at `when`.
  void KeyBytes(Nanoseconds when, std::vector<std::uint8_t> codes);

  const std::string& Console() const { return console_; }
  std::size_t PendingEvents() const { return events_.size(); }

  Nanoseconds Now() override { return now_; }
  void ChargePortAccess() override { now_ += kPortAccessTime; }
  void WaitUntil(Nanoseconds deadline) override;
  void DeliverInput(machine::Machine& machine) override;
  Nanoseconds NextInputDue() override;
  void ConsoleText(char c) override;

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
  std::string console_;
  std::ostream* echo_;
  bool delivering_ = false;
};

}  // namespace headless
