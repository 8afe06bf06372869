#include "platform/host/web/web_host.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/machine/machine.h"

namespace webhost {

// A controller already there is plugged in before the program looks for one, as in the window.
WebHost::WebHost(Page& page, const tourrun::CommandCursor* play, tourrun::SessionWriter* record)
    : page_(page), pacer_(page), session_(record), playing_(play != nullptr) {
  if (play != nullptr) hostplayer::PlayScript(clock_, *play);
  if (session_ != nullptr) player_.Record(*session_);
  TakeInput(clock_.Now());
}

void WebHost::WaitUntil(Nanoseconds deadline) {
  Capture();
  if (deadline - pacer_.WallNow() > kSlack) {
    page_.Progress(clock_.Now(), retraces_, interrupts_);
  }
  Pace(deadline);
  clock_.WaitUntil(deadline);
  AnswerThePage();
}

// A program that does not wait (it polls a port) still keeps to the wall clock, sees keys, and
// lets the page answer.
machine::Host::AccessTimes WebHost::ChargePortAccess() {
  clock_.ChargePortAccess();
  if (clock_.Now() >= nextPoll_) {
    nextPoll_ = clock_.Now() + kInputPoll;
    Pace(clock_.Now());
    AnswerThePage();
  }
  return {clock_.Now(), clock_.NextDue()};
}

void WebHost::Pace(Nanoseconds deadline) {
  // A screen that has not changed for a while lets the machine run further ahead between
  // sleeps: a key still wakes it at once, and only a picture that changes by itself can come
  // early, by no more than that.
  const bool still = clock_.Now() - lastPicture_ > kStillAfter;
  while (pacer_.Hold(deadline, still ? kStillSlack : kSlack)) {
    lastSleep_ = pacer_.WallNow();
    // A key that ended the sleep came at the wall's time: time moves on only to it.
    TakeInput(std::clamp(lastSleep_, clock_.Now(), deadline));
    if (clock_.NextDue() <= deadline) break;
  }
}

void WebHost::AnswerThePage() {
  if (pacer_.WallNow() - lastSleep_ <= kLongestBusy) return;
  page_.SleepUntil(page_.Now());
  lastSleep_ = pacer_.WallNow();
  TakeInput(clock_.Now());
}

void WebHost::TakeKey(Nanoseconds when, tourrun::KeyMotion motion, std::string_view code) {
  const std::optional<hostinput::PcKey> pc = PcKeyOf(code);
  if (!pc) return;
  if (const std::optional<tourrun::Key> key = hostplayer::ScriptKeyOf(*pc)) {
    player_.Take(when, tourrun::Action{tourrun::KeyCommand{motion, *key}});
  }
}

// A player's input while a script plays is taken from the page, and dropped.
void WebHost::TakeInput(Nanoseconds taken) {
  const Nanoseconds when = hostclock::NextWholeMicrosecond(taken);
  input_.keys.clear();
  input_.controller.reset();
  const bool controller = controllerRead_ != retraces_;
  controllerRead_ = retraces_;
  page_.TakeInput(input_, controller);
  for (const PageInput::KeyEvent& key : input_.keys) {
    if (key.kind == PageInput::Kind::Session) {
      if (session_ != nullptr) page_.Session(SessionText() + session_->Ending(when), false);
    } else if (playing_) {
      continue;
    } else if (key.kind == PageInput::Kind::KeyDown || key.kind == PageInput::Kind::KeyUp) {
      TakeKey(when,
              key.kind == PageInput::Kind::KeyDown ? tourrun::KeyMotion::Press
                                                   : tourrun::KeyMotion::Release,
              key.code);
    } else if (key.kind == PageInput::Kind::FocusLost) {
      player_.Take(when, hostplayer::FocusLost{});
    } else {
      player_.Take(when, tourrun::Action{tourrun::SnapCommand{key.code}});
    }
  }
  if (!controller || playing_) return;
  std::optional<hostinput::StickPort> stick;
  if (input_.controller) stick = hostinput::MapController(*input_.controller);
  player_.Take(when, hostplayer::StickState{machine::Stick::A, stick});
}

std::string WebHost::SessionText() const {
  std::ifstream in(session_->Folder() / "session.txt", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Nanoseconds WebHost::NextInputDue() {
  return clock_.NextDue();
}

void WebHost::DeliverInput(machine::Machine& machine) {
  clock_.DeliverDue(machine);
}

void WebHost::FrameStarted(const machine::Machine& machine) {
  ++retraces_;
  interrupts_ = machine.InterruptsDelivered();
  Capture();
  retraceFrames_.Due(machine.vga(), clock_.Now());
}

void WebHost::ProgramEnded(const machine::Machine& machine) {
  retraceFrames_.Due(machine.vga(), clock_.Now());
  ShowFrame(retraceFrames_.TakeNow());
  if (session_ == nullptr) return;
  // The program ended by itself, or at a quit: the end is its last picture either way.
  player_.EndRecording(clock_.Now());
  page_.Session(SessionText(), true);
}

void WebHost::Capture() {
  ShowFrame(retraceFrames_.Take(clock_.Now()));
}

void WebHost::ShowFrame(const frames::Frame* frame) {
  if (frame == nullptr) return;
  lastPicture_ = clock_.Now();
  frames::ConvertFrame(*frame, *picture_);
  page_.Show(*picture_);
}

void WebHost::ConsoleText(char c) {
  std::fputc(c, stdout);
  if (c == '\n') std::fflush(stdout);
  console_.Put(c);
}

std::string WebHost::LastConsoleLine() const {
  return console_.Last();
}

}  // namespace webhost
