#include "platform/host/sdl/real_time_host.h"

#include <thread>

#include "platform/machine/machine.h"

namespace sdlhost {

using machine::Vga;

RealTimeHost::RealTimeHost(InputMailbox& input, FrameMailbox& frames, std::FILE* echo)
    : input_(input), frames_(frames), echo_(echo) {}

machine::Nanoseconds RealTimeHost::Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start_).count();
}

void RealTimeHost::WaitUntil(machine::Nanoseconds deadline) {
  if (captureDue_ != nullptr) Capture();
  const Clock::time_point wake = start_ + std::chrono::nanoseconds(deadline);
  const bool retraceStarts = Vga::RetraceStart(Vga::FrameAt(deadline)) == deadline;
  if (!retraceStarts) {
    input_.WaitUntil(wake);
    return;
  }
  // The retrace pulse lasts 64 us, less than a sleeping thread can take to wake, and a
  // program waiting for it polls for its bit. So the host wakes a little early for it and
  // watches the clock for the rest.
  input_.WaitUntil(wake - kRetraceLead);
  while (Clock::now() < wake && !input_.Pending()) std::this_thread::yield();
}

void RealTimeHost::DeliverInput(machine::Machine& machine) { input_.DeliverTo(machine); }

// Taking a frame means comparing and copying 64000 bytes, which can outlast the retrace pulse
// the program is about to look for. So it is put off until the program next waits, when it
// has presented what it drew in answer to the retrace; a program that never waits still has
// its frame taken at the following retrace.
void RealTimeHost::FrameStarted(const machine::Machine& machine) {
  if (captureDue_ != nullptr) Capture();
  captureDue_ = &machine.vga();
}

void RealTimeHost::Capture() {
  if (CaptureFrame(*captureDue_, *shown_)) frames_.Publish(*shown_);
  captureDue_ = nullptr;
}

void RealTimeHost::ConsoleText(char c) {
  if (echo_ != nullptr) {
    std::fputc(c, echo_);
    if (c == '\n') std::fflush(echo_);
  }
  if (c == '\n') {
    lastLine_ = std::move(line_);
    line_.clear();
  } else {
    line_.push_back(c);
  }
}

std::string RealTimeHost::LastConsoleLine() const { return line_.empty() ? lastLine_ : line_; }

}  // namespace sdlhost
