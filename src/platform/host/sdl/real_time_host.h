// The window's host on the program's side: the machine's clock is the monotonic clock since
// the host was made, HLT sleeps until the next due event or until input is posted, a frame is
// published after each retrace only when the display changed, and console text goes to
// standard output as well. Every deadline is an absolute time, so ticks and retraces never
// drift; a late wake is made up, never lost.
#pragma once

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/host/frames/frame.h"
#include "platform/host/sdl/mailboxes.h"
#include "platform/machine/host.h"

namespace sdlhost {

class RealTimeHost : public machine::Host {
 public:
  // A wake later than this is a stall (the process was stopped), not lag to be made up.
  static constexpr machine::Nanoseconds kLongestCatchUp = 100 * machine::kMillisecond;

  // `echo` receives the console text (nullptr: kept only).
  RealTimeHost(InputMailbox& input, FrameMailbox& frames, std::FILE* echo);

  machine::Nanoseconds Now() override;
  void WaitUntil(machine::Nanoseconds deadline) override;
  void DeliverInput(machine::Machine& machine) override;
  void FrameStarted(const machine::Machine& machine) override;
  void ConsoleText(char c) override;

  // The program has returned: its last picture is published, so that the window shows it
  // behind a fatal error's message box.
  void ProgramEnded(const machine::Machine& machine);

  // The last line the program wrote, complete or not: a fatal error's report.
  std::string LastConsoleLine() const;

 private:
  using Clock = std::chrono::steady_clock;

  machine::Nanoseconds RealNow() const;
  void Capture();

  InputMailbox& input_;
  FrameMailbox& frames_;
  std::FILE* echo_;
  Clock::time_point start_ = Clock::now();
  machine::Nanoseconds behind_ = 0;  // how far the machine's clock lags the real one
  std::unique_ptr<frames::Frame> shown_ = std::make_unique<frames::Frame>();
  const machine::Vga* captureDue_ = nullptr;
  std::string line_;
  std::string lastLine_;
};

}  // namespace sdlhost
