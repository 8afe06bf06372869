// The headless host: the machine on virtual time (see virtual_clock.h) as fast as the processor
// allows. Input comes from events scheduled at virtual times; console text is kept. The same
// events always give the same run, bit for bit.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/clock/virtual_clock.h"
#include "platform/machine/host.h"

namespace headless {

using machine::Nanoseconds;

class HeadlessHost : public machine::Host {
 public:
  static constexpr Nanoseconds kPortAccessTime = hostclock::VirtualClock::kPortAccessTime;

  using Action = hostclock::VirtualClock::Action;

  // Console text is kept (Console()) and, when `echo` is set, also written there.
  explicit HeadlessHost(std::ostream* echo = nullptr) : echo_(echo) {}

  // Runs `action` on the machine once virtual time reaches `when`. Actions due at the same
  // time run in the order they were scheduled.
  void At(Nanoseconds when, Action action) { clock_.At(when, std::move(action)); }
  // Runs `look` at `when` without ending a wait or costing time (see VirtualClock::LookAt).
  void LookAt(Nanoseconds when, hostclock::VirtualClock::Look look) {
    clock_.LookAt(when, std::move(look));
  }

  // Convenience for tests and scripts: scan codes from the keyboard at `when`.
  void KeyBytes(Nanoseconds when, std::vector<std::uint8_t> codes);

  // Called at every vertical retrace's start, on the machine as the program left it then; it
  // must only look.
  using FrameWatch = std::function<void(const machine::Machine&)>;
  void WatchFrames(FrameWatch watch) { frameWatch_ = std::move(watch); }

  const std::string& Console() const { return console_; }
  std::size_t PendingEvents() const { return clock_.Pending(); }

  Nanoseconds Now() override { return clock_.Now(); }
  AccessTimes ChargePortAccess() override {
    clock_.ChargePortAccess();
    return {clock_.Now(), clock_.NextDue()};
  }
  void WaitUntil(Nanoseconds deadline) override { clock_.WaitUntil(deadline); }
  void DeliverInput(machine::Machine& machine) override { clock_.DeliverDue(machine); }
  Nanoseconds NextInputDue() override { return clock_.NextDue(); }
  void ConsoleText(char c) override;
  void FrameStarted(const machine::Machine& machine) override {
    if (frameWatch_) frameWatch_(machine);
  }

 private:
  hostclock::VirtualClock clock_;
  std::string console_;
  std::ostream* echo_;
  FrameWatch frameWatch_;
};

}  // namespace headless
