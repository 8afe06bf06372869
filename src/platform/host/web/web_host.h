// The web page's host on the program's side. The program runs on the page's main thread and
// the machine on the hosts' virtual clock paced against the browser's: a port access charges
// 1 us, a wait moves time on to its deadline and, when the machine is ahead of the wall, gives
// the thread back to the browser until the wall has caught up or a key has come. Keys and the
// controller are read from the page after each such sleep and handed over at the next whole
// microsecond through the player's input path (player_input.h), as the window's are; a frame is
// taken after each retrace once the program next waits, and shown only when the display changed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/clock/pacer.h"
#include "platform/host/clock/virtual_clock.h"
#include "platform/host/frames/console_line.h"
#include "platform/host/frames/frame.h"
#include "platform/host/input/controller_map.h"
#include "platform/host/player/player_input.h"
#include "platform/host/web/key_codes.h"
#include "platform/machine/host.h"

namespace webhost {

using machine::Nanoseconds;

// What came from the page since it was last asked.
struct PageInput {
  // Snap: a screenshot was taken, its name a recording's mark. Session: the page wants the
  // session so far, as a recording ending now.
  enum class Kind : std::uint8_t { KeyDown, KeyUp, FocusLost, Snap, Session };
  struct KeyEvent {
    Kind kind;
    std::string code;  // KeyboardEvent.code, or the screenshot's name; else empty
  };
  std::vector<KeyEvent> keys;
  // The first connected controller, as the window reads one; none when there is none.
  std::optional<hostinput::ControllerState> controller;
};

// The browser's side: its clock, its events, its canvas.
class Page : public hostclock::WallClock {
 public:
  // The events queued; with `controller`, the controller too (asked once a frame).
  virtual void TakeInput(PageInput& input, bool controller) = 0;
  virtual void Show(const frames::Picture& picture) = 0;
  // A recording, in the form tourrun --script replays: asked for (`ended` false) or the
  // program's end.
  virtual void Session(const std::string& /*text*/, bool /*ended*/) {}
  // Before each sleep: the machine's time, and the retraces and interrupts it has had, for
  // whoever measures the page's rates against its own clock.
  virtual void Progress(Nanoseconds /*machineTime*/, std::int64_t /*retraces*/,
                        std::uint64_t /*interrupts*/) {}
};

class WebHost : public machine::Host {
 public:
  // The longest the program keeps the page's thread without a sleep: a machine behind the
  // wall makes its lag up, but the page still answers.
  static constexpr Nanoseconds kLongestBusy = 50 * machine::kMillisecond;
  // How often, in machine time, a program that does not wait is paced and its keys taken.
  static constexpr Nanoseconds kInputPoll = machine::kMillisecond;
  // How far the machine runs ahead of the page's clock before it sleeps: twice the window's.
  // Each sleep costs the browser a timer and the program an unwinding and rewinding of its
  // stack; a key still wakes the program at once, and a picture is never later for it.
  static constexpr Nanoseconds kSlack = 8 * machine::kMillisecond;
  // The slack once the picture has not changed for kStillAfter.
  static constexpr Nanoseconds kStillSlack = 32 * machine::kMillisecond;
  static constexpr Nanoseconds kStillAfter = 500 * machine::kMillisecond;

  // `play`: the script's commands at their times instead of the player's input, as tourdemo
  // --play plays them. `record`: every input handed to the machine is written there, and the
  // page is given the recording when it asks and at the end.
  explicit WebHost(Page& page, const tourrun::CommandCursor* play = nullptr,
                   tourrun::SessionWriter* record = nullptr);

  Nanoseconds Now() override { return clock_.Now(); }
  AccessTimes ChargePortAccess() override;
  void WaitUntil(Nanoseconds deadline) override;
  void DeliverInput(machine::Machine& machine) override;
  Nanoseconds NextInputDue() override;
  void FrameStarted(const machine::Machine& machine) override;
  void ConsoleText(char c) override;

  // The program has returned: its last picture is shown.
  void ProgramEnded(const machine::Machine& machine);
  // The last line the program wrote, complete or not: the farewell, or a fatal error's report.
  std::string LastConsoleLine() const;

 private:
  // Sleeps while the machine is ahead of the wall at `deadline`, taking the page's input.
  void Pace(Nanoseconds deadline);
  // Gives the page its thread when the program has kept it longer than kLongestBusy.
  void AnswerThePage();
  // What the page has queued, handed to the machine just after `taken` (machine time).
  void TakeInput(Nanoseconds taken);
  void TakeKey(Nanoseconds when, tourrun::KeyMotion motion, std::string_view code);
  std::string SessionText() const;  // the recording as written so far
  void Capture();                   // shows the frame due, if it is ready and changed
  void ShowFrame(const frames::Frame* frame);

  Page& page_;
  hostclock::VirtualClock clock_;
  hostclock::Pacer pacer_;
  Nanoseconds lastSleep_ = 0;  // wall time, in machine time, of the last sleep
  Nanoseconds nextPoll_ = 0;
  Nanoseconds lastPicture_ = 0;  // machine time of the last picture shown
  PageInput input_;
  hostplayer::PlayerInput player_{clock_};
  tourrun::SessionWriter* session_ = nullptr;
  bool playing_ = false;
  std::int64_t controllerRead_ = -1;  // the retrace the controller was last read at
  frames::RetraceFrames retraceFrames_;
  std::unique_ptr<frames::Picture> picture_ = std::make_unique<frames::Picture>();
  std::int64_t retraces_ = 0;
  std::uint64_t interrupts_ = 0;
  frames::ConsoleLine console_;
};

}  // namespace webhost
