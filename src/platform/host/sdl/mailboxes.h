// The two places where the window's thread and the program's thread meet. Input goes in, as
// the actions of a tourrun script (key strokes, the stick, its buttons, the quit request, a
// snapshot's mark), and a program asleep wakes for it; the program's host hands it to the
// machine at a definite machine time. Frames come out: the program publishes what the display
// shows at a retrace when it changed, and the window takes only the newest.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/host/clock/pacer.h"
#include "platform/host/frames/frame.h"
#include "platform/host/input/controller_map.h"
#include "platform/host/script/script.h"

namespace sdlhost {

class InputMailbox {
 public:
  // The window's side. Key bytes as a keyboard sends them become key strokes; a key a script
  // cannot name (Print Screen, Pause) is left out, so that every run can be written down.
  void PostKeyBytes(std::span<const std::uint8_t> bytes);
  // `which` plugged in at these counts; the four button lines as given (both sticks' own).
  void PostStick(const hostinput::StickPort& stick, machine::Stick which = machine::Stick::A);
  // `which` pulled out; with no stick left, no button line is held.
  void PostStickUnplugged(machine::Stick which = machine::Stick::A);
  void PostQuit();
  void PostSnapMark(std::string name);  // a screenshot's name, for a recording
  void Post(tourrun::Action action);

  // The program's side. Moves everything posted so far into `actions`, in the order posted;
  // false, and cheap, when nothing is waiting.
  bool Take(std::vector<tourrun::Action>& actions);
  // Sleeps until `deadline` or until something is posted, whichever is first.
  void WaitUntil(std::chrono::steady_clock::time_point deadline);

 private:
  void PostAll(std::vector<tourrun::Action> actions);
  void PostLines(const std::array<bool, 4>& lines, std::vector<tourrun::Action>& changes);

  std::mutex mutex_;
  std::condition_variable posted_;
  std::vector<tourrun::Action> actions_;
  std::atomic<bool> pending_{false};
  // The window thread's own: each stick's counts as last posted (none: unplugged), and the
  // button lines.
  std::array<std::optional<hostinput::StickPort>, 2> sticks_{};
  std::array<bool, 4> lines_{};
};

// The monotonic clock since it was made, whose sleeps end early when input is posted: the wall
// clock the window's program is paced against.
class MailboxWall : public hostclock::WallClock {
 public:
  explicit MailboxWall(InputMailbox& input) : input_(input) {}
  machine::Nanoseconds Now() override;
  void SleepUntil(machine::Nanoseconds wall) override;

 private:
  InputMailbox& input_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class FrameMailbox {
 public:
  // `onFresh` runs on the publishing thread when a frame arrives in an empty mailbox, so the
  // window hears of it once however many frames follow before it takes one.
  explicit FrameMailbox(std::function<void()> onFresh = {});

  void Publish(const frames::Frame& frame);
  // Copies the newest frame into `frame` if there is one not yet taken.
  bool TakeNewest(frames::Frame& frame);

 private:
  std::function<void()> onFresh_;
  std::mutex mutex_;
  std::unique_ptr<frames::Frame> slot_ = std::make_unique<frames::Frame>();
  bool fresh_ = false;
};

}  // namespace sdlhost
