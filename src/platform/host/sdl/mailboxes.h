// The two places where the window's thread and the program's thread meet. Input goes in:
// the window posts key bytes, the stick and the quit request, and a program asleep in HLT
// wakes for them. Frames come out: the program publishes what the display shows at a
// retrace when it changed, and the window takes only the newest.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/host/frames/frame.h"
#include "platform/host/sdl/controller_map.h"

namespace machine {
class Machine;
}

namespace sdlhost {

class InputMailbox {
 public:
  // The window's side.
  void PostKeyBytes(std::span<const std::uint8_t> bytes);
  // `which` plugged in at these counts; the four button lines as given (both sticks' own).
  void PostStick(const StickPort& stick, machine::Stick which = machine::Stick::A);
  // `which` pulled out; with no stick left, no button line is held.
  void PostStickUnplugged(machine::Stick which = machine::Stick::A);
  void PostQuit();

  // The program's side. Hands everything posted so far to the machine's devices; cheap when
  // nothing is waiting, as the machine asks at every port access.
  void DeliverTo(machine::Machine& machine);
  // Sleeps until `deadline` or until something is posted, whichever is first.
  void WaitUntil(std::chrono::steady_clock::time_point deadline);

 private:
  enum class Kind : std::uint8_t { KeyByte, Stick, StickUnplugged, Quit };
  struct Event {
    Kind kind;
    std::uint8_t byte = 0;
    StickPort stick{};
    machine::Stick which = machine::Stick::A;
  };
  void Post(std::span<const Event> events);

  std::mutex mutex_;
  std::condition_variable posted_;
  std::vector<Event> events_;
  std::vector<Event> taken_;  // the program thread's own, reused
  std::atomic<bool> pending_{false};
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
