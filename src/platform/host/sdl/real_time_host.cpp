#include "platform/host/sdl/real_time_host.h"

#include <algorithm>
#include <variant>

#include "platform/host/script/command_schedule.h"
#include "platform/host/script/typematic.h"
#include "platform/host/snapshot/snapshot.h"
#include "platform/machine/machine.h"

namespace sdlhost {

using machine::Nanoseconds;

RealTimeHost::RealTimeHost(InputMailbox& input, FrameMailbox& frames, std::FILE* echo,
                           hostclock::WallClock& wall)
    : input_(input), frames_(frames), echo_(echo), pacer_(wall) {}

void RealTimeHost::Record(tourrun::SessionWriter& session) {
  session_ = &session;
  player_.Record(session, [this](machine::Machine& pc) { WriteEnd(pc.vga()); });
}

void RealTimeHost::Play(const tourrun::CommandCursor& script) {
  playing_ = true;
  hostplayer::PlayScript(clock_, script);
}

machine::Host::AccessTimes RealTimeHost::ChargePortAccess() {
  clock_.ChargePortAccess();
  if (clock_.Now() >= nextPoll_) Poll();
  return {clock_.Now(), clock_.NextDue()};
}

// Input just taken is handed over at once, however far ahead of the wall the machine is: it
// falls due within a microsecond, and the player should not wait for the wall to catch up.
void RealTimeHost::Poll() {
  if (retraceFrames_.Ready(clock_.Now() - kLongestBusy)) Capture();
  while (!TakeInput() && pacer_.Hold(clock_.Now())) {
  }
  nextPoll_ = clock_.Now() + kInputPoll;
}

void RealTimeHost::WaitUntil(Nanoseconds deadline) {
  CaptureAndSleep();
  while (!TakeInput() && pacer_.Hold(std::min(deadline, clock_.NextDue()))) {
  }
  clock_.WaitUntil(deadline);
  nextPoll_ = clock_.Now() + kInputPoll;
}

// The machine has looked at everything up to now; input taken now falls after all of it, and
// at the wall's time when the machine has been let fall behind it between frames.
bool RealTimeHost::TakeInput(bool atTheWall) {
  if (!input_.Take(taken_)) return false;
  const Nanoseconds wall = pacer_.WallNow();
  const Nanoseconds now = clock_.Now();
  const bool behind = atTheWall && wall > now && wall - now <= hostclock::Pacer::kLongestStall;
  const Nanoseconds when = hostclock::NextWholeMicrosecond(behind ? wall : now);
  for (const hostplayer::PlayerEvent& event : taken_) {
    const auto* action = std::get_if<tourrun::Action>(&event);
    const bool quit = action != nullptr && std::holds_alternative<tourrun::QuitCommand>(*action);
    if (playing_ && !quit) continue;
    player_.Take(when, event);
  }
  return true;
}

void RealTimeHost::WriteEnd(const machine::Vga& vga) {
  if (std::string error = tourrun::WriteSnapshot(session_->Folder(), "end", vga); !error.empty()) {
    session_->NoteFailure(std::move(error));
  }
}

void RealTimeHost::FrameStarted(const machine::Machine& machine) {
  Capture();
  retraceFrames_.Due(machine.vga(), clock_.Now());
}

void RealTimeHost::ProgramEnded(const machine::Machine& machine) {
  retraceFrames_.Due(machine.vga(), clock_.Now());
  if (const frames::Frame* frame = retraceFrames_.TakeNow()) frames_.Publish(*frame);
  if (session_ == nullptr) return;
  // The program ended by itself: the end is its last picture, after every moment it saw.
  if (player_.EndRecording(clock_.Now())) WriteEnd(machine.vga());
  session_->Close();
}

void RealTimeHost::CaptureAndSleep() {
  if (!retraceFrames_.Ready(clock_.Now())) return;
  // Ahead of the wall (it ran on after input), the frame waits for its time.
  while (!TakeInput() && pacer_.Hold(clock_.Now() - kCatchUp, 0)) {
  }
  if (const frames::Frame* frame = retraceFrames_.Take(clock_.Now())) frames_.Publish(*frame);
  const Nanoseconds next = machine::Vga::RetraceEnd(machine::Vga::FrameAt(clock_.Now()) + 1);
  while (!TakeInput(true) && pacer_.Hold(next - kCatchUp, 0)) {
  }
}

void RealTimeHost::Capture() {
  if (const frames::Frame* frame = retraceFrames_.Take(clock_.Now())) frames_.Publish(*frame);
}

void RealTimeHost::ConsoleText(char c) {
  if (echo_ != nullptr) {
    std::fputc(c, echo_);
    if (c == '\n') std::fflush(echo_);
  }
  console_.Put(c);
}

std::string RealTimeHost::LastConsoleLine() const {
  return console_.Last();
}

}  // namespace sdlhost
