#include "platform/host/sdl/real_time_host.h"

#include "platform/machine/machine.h"

namespace sdlhost {

RealTimeHost::RealTimeHost(InputMailbox& input, FrameMailbox& frames, std::FILE* echo)
    : input_(input), frames_(frames), echo_(echo) {}

machine::Nanoseconds RealTimeHost::RealNow() const {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start_).count();
}

machine::Nanoseconds RealTimeHost::Now() {
  return RealNow() - behind_;
}

// A thread wakes some microseconds late, now and then milliseconds. A late wake would make the
// program miss the 64 us retrace pulse or lose timer ticks, which a PC never does. So a wake
// reads as exactly its deadline, and the lag is made up at the next waits by moving time on
// to each deadline without sleeping, until the machine's clock is the real one again: events
// keep their order and their rates.
void RealTimeHost::WaitUntil(machine::Nanoseconds deadline) {
  if (captureDue_ != nullptr) Capture();
  if (behind_ > 0) {
    behind_ = std::max<machine::Nanoseconds>(0, RealNow() - deadline);
    if (behind_ > 0) return;
  }
  input_.WaitUntil(start_ + std::chrono::nanoseconds(deadline));
  const machine::Nanoseconds late = RealNow() - deadline;
  if (late <= 0) return;  // on time, or woken early by input
  if (late > kLongestCatchUp) {
    // Stopped or suspended: the machine's time resumes where it was instead of racing on.
    start_ += std::chrono::nanoseconds(late);
  } else {
    behind_ = late;
  }
}

void RealTimeHost::DeliverInput(machine::Machine& machine) {
  input_.DeliverTo(machine);
}

// Taking a frame means comparing and copying 64000 bytes, which can outlast the retrace pulse
// the program is about to look for. So it is put off until the program next waits, when it
// has presented what it drew in answer to the retrace; a program that never waits still has
// its frame taken at the following retrace.
void RealTimeHost::FrameStarted(const machine::Machine& machine) {
  if (captureDue_ != nullptr) Capture();
  captureDue_ = &machine.vga();
}

void RealTimeHost::ProgramEnded(const machine::Machine& machine) {
  captureDue_ = &machine.vga();
  Capture();
}

void RealTimeHost::Capture() {
  if (frames::CaptureFrame(*captureDue_, *shown_)) frames_.Publish(*shown_);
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

std::string RealTimeHost::LastConsoleLine() const {
  return line_.empty() ? lastLine_ : line_;
}

}  // namespace sdlhost
