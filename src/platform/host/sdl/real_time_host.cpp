#include "platform/host/sdl/real_time_host.h"

#include <algorithm>
#include <limits>
#include <variant>

#include "platform/host/script/typematic.h"
#include "platform/host/snapshot/snapshot.h"
#include "platform/machine/machine.h"

namespace sdlhost {

using machine::Nanoseconds;

// A held key's repeats, produced one at a time as the clock reaches them. The next one is
// always scheduled, so that a wait ends at it as in a run with every repeat laid out ahead; a
// stroke at or before it takes it back.
struct RealTimeHost::Repeat {
  tourrun::Key key;
  Nanoseconds until = std::numeric_limits<Nanoseconds>::max();
  Nanoseconds next = 0;
  hostclock::VirtualClock::Ticket ticket{};
  bool pending = false;
};

RealTimeHost::RealTimeHost(InputMailbox& input, FrameMailbox& frames, std::FILE* echo,
                           hostclock::WallClock& wall)
    : input_(input), frames_(frames), echo_(echo), pacer_(wall) {}

void RealTimeHost::Record(tourrun::SessionWriter& session) {
  session_ = &session;
}

void RealTimeHost::Play(std::span<const tourrun::Command> script) {
  playing_ = true;
  tourrun::TypeKeyCommands(script, tourrun::kDefaultTimeLimit,
                           [this](Nanoseconds when, hostclock::VirtualClock::Action action) {
                             clock_.At(when, std::move(action));
                           });
  // Snapshots are tourrun's to write, and only look there: they are no moments here either.
  for (const tourrun::Command& command : script) {
    if (std::holds_alternative<tourrun::SnapCommand>(command.action)) continue;
    clock_.At(command.time,
              [action = command.action](machine::Machine& pc) { tourrun::ApplyInput(pc, action); });
  }
}

machine::Host::AccessTimes RealTimeHost::ChargePortAccess() {
  clock_.ChargePortAccess();
  if (clock_.Now() >= nextPoll_) Poll();
  return {clock_.Now(), clock_.NextDue()};
}

// Input just taken is handed over at once, however far ahead of the wall the machine is: it
// falls due within a microsecond, and the player should not wait for the wall to catch up.
void RealTimeHost::Poll() {
  while (!TakeInput() && pacer_.Hold(clock_.Now())) {
  }
  nextPoll_ = clock_.Now() + kInputPoll;
}

void RealTimeHost::WaitUntil(Nanoseconds deadline) {
  Capture();
  while (!TakeInput() && pacer_.Hold(std::min(deadline, clock_.NextDue()))) {
  }
  clock_.WaitUntil(deadline);
  nextPoll_ = clock_.Now() + kInputPoll;
}

// The machine has looked at everything up to now; input taken now falls after all of it.
bool RealTimeHost::TakeInput() {
  if (!input_.Take(taken_)) return false;
  const Nanoseconds when = hostclock::NextWholeMicrosecond(clock_.Now());
  for (const tourrun::Action& action : taken_) {
    if (playing_ && !std::holds_alternative<tourrun::QuitCommand>(action)) continue;
    HandOver(when, action);
  }
  return true;
}

void RealTimeHost::HandOver(Nanoseconds when, const tourrun::Action& action) {
  const bool quit = std::holds_alternative<tourrun::QuitCommand>(action);
  if (session_ != nullptr && quit && !endWritten_) {
    // The end of the recording is what the display shows as the quit is taken.
    endWritten_ = true;
    session_->Write(when, tourrun::SnapCommand{"end"});
    clock_.At(when, [this](machine::Machine& pc) { WriteEnd(pc.vga()); });
  }
  if (session_ != nullptr) session_->Write(when, action);
  if (const auto* stroke = std::get_if<tourrun::KeyCommand>(&action)) {
    Stroke(when, *stroke);
  } else {
    clock_.At(when, [action](machine::Machine& pc) { tourrun::ApplyInput(pc, action); });
  }
}

// As tourrun's keyboard: only the key pressed last repeats, and any press, or the release of
// that key, ends its repeats.
void RealTimeHost::Stroke(Nanoseconds when, const tourrun::KeyCommand& stroke) {
  const bool press = stroke.motion == tourrun::KeyMotion::Press;
  if (repeat_ && (press || repeat_->key == stroke.key)) {
    if (repeat_->pending && repeat_->next >= when) {
      clock_.Cancel(repeat_->ticket);
      repeat_->pending = false;
    }
    repeat_->until = when;
    repeat_.reset();
  }
  clock_.KeyBytesAt(when, press ? tourrun::MakeBytes(stroke.key) : tourrun::BreakBytes(stroke.key));
  if (press) {
    repeat_ = std::make_shared<Repeat>();
    repeat_->key = stroke.key;
    ScheduleRepeat(repeat_, when + tourrun::kTypematicDelay);
  }
}

void RealTimeHost::ScheduleRepeat(const std::shared_ptr<Repeat>& repeat, Nanoseconds when) {
  if (when >= repeat->until) return;
  repeat->next = when;
  repeat->pending = true;
  repeat->ticket = clock_.At(when, [this, repeat, when](machine::Machine& pc) {
    repeat->pending = false;
    for (const std::uint8_t code : tourrun::MakeBytes(repeat->key)) pc.keyboard().Enqueue(code);
    ScheduleRepeat(repeat, when + tourrun::kTypematicPeriod);
  });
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
  if (!endWritten_) {
    // The program ended by itself: the end is its last picture, after every moment it saw.
    endWritten_ = true;
    const Nanoseconds after = hostclock::NextWholeMicrosecond(clock_.Now());
    session_->Write(after, tourrun::SnapCommand{"end"});
    session_->Write(after, tourrun::QuitCommand{});
    WriteEnd(machine.vga());
  }
  session_->Close();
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
