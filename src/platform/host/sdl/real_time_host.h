// The window's host on the program's side: the machine's clock is the monotonic clock since
// the host was made, HLT sleeps until the next due event or until input is posted, a frame is
// published after each retrace only when the display changed, and console text goes to
// standard output as well. Every deadline is an absolute time, so ticks and retraces never drift.
#pragma once

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/host/sdl/frame.h"
#include "platform/host/sdl/mailboxes.h"
#include "platform/machine/host.h"

namespace sdlhost {

class RealTimeHost : public machine::Host {
 public:
  // How long before a retrace begins the host stops sleeping and watches the clock.
  static constexpr std::chrono::microseconds kRetraceLead{150};

  // `echo` receives the console text (nullptr: kept only).
  RealTimeHost(InputMailbox& input, FrameMailbox& frames, std::FILE* echo);

  machine::Nanoseconds Now() override;
  void WaitUntil(machine::Nanoseconds deadline) override;
  void DeliverInput(machine::Machine& machine) override;
  void FrameStarted(const machine::Machine& machine) override;
  void ConsoleText(char c) override;

  // The last line the program wrote, complete or not: a fatal error's report.
  std::string LastConsoleLine() const;

 private:
  using Clock = std::chrono::steady_clock;

  void Capture();

  InputMailbox& input_;
  FrameMailbox& frames_;
  std::FILE* echo_;
  Clock::time_point start_ = Clock::now();
  std::unique_ptr<Frame> shown_ = std::make_unique<Frame>();
  const machine::Vga* captureDue_ = nullptr;
  std::string line_;
  std::string lastLine_;
};

}  // namespace sdlhost
