// The window's host on the program's side: the machine on virtual time, the clock every host
// runs on (virtual_clock.h), paced against the wall clock (pacer.h). Input posted by the
// window is handed to the machine at a definite machine time, the first whole microsecond
// after the moment the host takes it, through the player's input path (player_input.h) with
// its held keys, shortest hold and typematic repeats on the same clock, so that the same
// input at the same machine times gives the same run as in tourrun. It can write that input
// down as a tourrun script, or play a script instead of a player. A frame is
// published after each retrace only when the display changed, and console text goes to
// standard output as well.
#pragma once

#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/host/clock/pacer.h"
#include "platform/host/clock/virtual_clock.h"
#include "platform/host/frames/console_line.h"
#include "platform/host/frames/frame.h"
#include "platform/host/player/player_input.h"
#include "platform/host/script/session.h"
#include "platform/host/script/typematic.h"
#include "platform/host/sdl/mailboxes.h"
#include "platform/machine/host.h"

namespace sdlhost {

class RealTimeHost : public machine::Host {
 public:
  // How often a program that does not wait still looks for input and at the wall clock.
  static constexpr machine::Nanoseconds kInputPoll = machine::kMillisecond;
  // Between frames the machine is let fall behind the wall: where a frame is taken it sleeps
  // until just before the next one is due, this much before, and then catches up at once. So
  // the program's thread wakes once a frame, whatever its timer's rate, and input that comes
  // meanwhile is handed over at the wall's time, the machine catching up to it first, as in
  // step with the wall. The time is enough to run a frame's work.
  static constexpr machine::Nanoseconds kCatchUp = 2 * machine::kMillisecond;
  // A program busy on the ports this long after a retrace has ended (a long loop on a port,
  // far longer than a palette's writes) has its frame taken where it is.
  static constexpr machine::Nanoseconds kLongestBusy = 4 * machine::kMillisecond;

  // `echo` receives the console text (nullptr: kept only). `wall` paces the clock.
  RealTimeHost(InputMailbox& input, FrameMailbox& frames, std::FILE* echo,
               hostclock::WallClock& wall);

  // Before the program starts. Record: every action handed to the machine is written to
  // `session`; at a quit request, or else when the program ends, `snap end` and `quit` are,
  // and the display's snapshot goes beside it as end.png/.pal/.scr. Play: the script's
  // commands at their times, as tourrun gives them; only a quit is then taken from the window.
  void Record(tourrun::SessionWriter& session);
  void Play(const tourrun::CommandCursor& script);

  machine::Nanoseconds Now() override { return clock_.Now(); }
  AccessTimes ChargePortAccess() override;
  void WaitUntil(machine::Nanoseconds deadline) override;
  void DeliverInput(machine::Machine& machine) override { clock_.DeliverDue(machine); }
  machine::Nanoseconds NextInputDue() override { return clock_.NextDue(); }
  void FrameStarted(const machine::Machine& machine) override;
  void ConsoleText(char c) override;

  // The program has returned: its last picture is published, so that the window shows it
  // behind a fatal error's message box, and a recording is finished.
  void ProgramEnded(const machine::Machine& machine);

  // The last line the program wrote, complete or not: a fatal error's report.
  std::string LastConsoleLine() const;

 private:
  void Poll();
  bool TakeInput(bool atTheWall = false);  // true when there was input
  void WriteEnd(const machine::Vga& vga);
  void Capture();  // publishes the frame due, if it changed
  // At a wait: the frame due, once its retrace has ended, is published, and the machine sleeps
  // until the next frame is nearly due or input comes.
  void CaptureAndSleep();

  InputMailbox& input_;
  FrameMailbox& frames_;
  std::FILE* echo_;
  hostclock::VirtualClock clock_;
  hostclock::Pacer pacer_;
  machine::Nanoseconds nextPoll_ = 0;
  std::vector<hostplayer::PlayerEvent> taken_;  // reused
  hostplayer::PlayerInput player_{clock_};
  bool playing_ = false;
  tourrun::SessionWriter* session_ = nullptr;
  frames::RetraceFrames retraceFrames_;
  frames::ConsoleLine console_;
};

}  // namespace sdlhost
