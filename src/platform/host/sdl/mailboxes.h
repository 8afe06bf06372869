// The two places where the window's thread and the program's thread meet. Input goes in, as
// player events (player_input.h: the actions of a tourrun script, focus lost, a controller's
// state), and a program asleep wakes for it; the program's host hands it to the machine at a
// definite machine time through the player's input path. Frames come out: the program publishes
// what the display shows at a retrace when it changed, and the window takes only the newest.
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
#include "platform/host/player/player_input.h"

namespace sdlhost {

class InputMailbox {
 public:
  // The window's side.
  void Post(hostplayer::PlayerEvent event);
  void PostQuit();
  void PostSnapMark(std::string name);  // a screenshot's name, for a recording

  // The program's side. Moves everything posted so far into `events`, in the order posted;
  // false, and cheap, when nothing is waiting.
  bool Take(std::vector<hostplayer::PlayerEvent>& events);
  // Sleeps until `deadline` or until something is posted, whichever is first.
  void WaitUntil(std::chrono::steady_clock::time_point deadline);

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::vector<hostplayer::PlayerEvent> events_;
  std::atomic<bool> pending_{false};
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
