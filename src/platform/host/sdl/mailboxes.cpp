#include "platform/host/sdl/mailboxes.h"

#include <algorithm>
#include <utility>

#include "platform/machine/machine.h"

namespace sdlhost {

void InputMailbox::Post(std::span<const Event> events) {
  {
    std::lock_guard lock(mutex_);
    events_.insert(events_.end(), events.begin(), events.end());
    pending_.store(true, std::memory_order_release);
  }
  posted_.notify_one();
}

void InputMailbox::PostKeyBytes(std::span<const std::uint8_t> bytes) {
  std::vector<Event> events;
  for (const std::uint8_t byte : bytes) events.push_back({Kind::KeyByte, byte});
  Post(events);
}

void InputMailbox::PostStick(const StickPort& stick, machine::Stick which) {
  const Event event{Kind::Stick, 0, stick, which};
  Post({&event, 1});
}

void InputMailbox::PostStickUnplugged(machine::Stick which) {
  const Event event{Kind::StickUnplugged, 0, {}, which};
  Post({&event, 1});
}

void InputMailbox::PostQuit() {
  const Event event{Kind::Quit};
  Post({&event, 1});
}

void InputMailbox::DeliverTo(machine::Machine& machine) {
  if (!pending_.load(std::memory_order_acquire)) return;
  taken_.clear();
  {
    std::lock_guard lock(mutex_);
    std::swap(taken_, events_);
    pending_.store(false, std::memory_order_relaxed);
  }
  machine::GamePort& port = machine.gamePort();
  for (const Event& event : taken_) {
    switch (event.kind) {
      case Kind::KeyByte:
        machine.keyboard().Enqueue(event.byte);
        break;
      case Kind::Stick:
        port.Plug(event.which, event.stick.x, event.stick.y);
        for (std::size_t line = 0; line < event.stick.lines.size(); ++line) {
          port.SetButton(static_cast<int>(line + 1), event.stick.lines[line]);
        }
        break;
      case Kind::StickUnplugged:
        port.Unplug(event.which);
        if (port.Plugged(machine::Stick::A) || port.Plugged(machine::Stick::B)) break;
        for (int line = 1; line <= machine::GamePort::kButtonLines; ++line)
          port.SetButton(line, false);
        break;
      case Kind::Quit:
        machine.RequestQuit();
        break;
    }
  }
}

void InputMailbox::WaitUntil(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  posted_.wait_until(lock, deadline, [this] { return pending_.load(std::memory_order_relaxed); });
}

FrameMailbox::FrameMailbox(std::function<void()> onFresh) : onFresh_(std::move(onFresh)) {}

void FrameMailbox::Publish(const frames::Frame& frame) {
  bool wasFresh = false;
  {
    std::lock_guard lock(mutex_);
    *slot_ = frame;
    wasFresh = std::exchange(fresh_, true);
  }
  if (!wasFresh && onFresh_) onFresh_();
}

bool FrameMailbox::TakeNewest(frames::Frame& frame) {
  std::lock_guard lock(mutex_);
  if (!fresh_) return false;
  frame = *slot_;
  fresh_ = false;
  return true;
}

}  // namespace sdlhost
