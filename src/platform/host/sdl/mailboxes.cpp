/*
 * Carries input one way and frames the other, each mailbox under its own mutex. Input is queued,
 * so every event arrives in order; frames share a single slot, so a newer one replaces one not yet
 * taken. MailboxWall sleeps on the input mailbox, which is how a post cuts a paced sleep short.
 */
#include "platform/host/sdl/mailboxes.h"

#include <algorithm>
#include <utility>

namespace sdlhost {

void InputMailbox::Post(hostplayer::PlayerEvent event) {
  {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
    // Set under the lock, so a waiter cannot test it, miss the notify and then sleep.
    pending_.store(true, std::memory_order_release);
  }
  posted_.notify_one();
}

void InputMailbox::PostQuit() {
  Post(tourrun::Action{tourrun::QuitCommand{}});
}

void InputMailbox::PostSnapMark(std::string name) {
  Post(tourrun::Action{tourrun::SnapCommand{std::move(name)}});
}

bool InputMailbox::Take(std::vector<hostplayer::PlayerEvent>& events) {
  events.clear();
  // Read without the lock; a post that just misses this check stays pending for the next call.
  if (!pending_.load(std::memory_order_acquire)) return false;
  std::lock_guard lock(mutex_);
  // The caller's cleared vector becomes the new queue, so its capacity is reused.
  std::swap(events, events_);
  pending_.store(false, std::memory_order_relaxed);
  return true;
}

void InputMailbox::WaitUntil(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  posted_.wait_until(lock, deadline, [this] { return pending_.load(std::memory_order_relaxed); });
}

machine::Nanoseconds MailboxWall::Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                              start_)
      .count();
}

void MailboxWall::SleepUntil(machine::Nanoseconds wall) {
  input_.WaitUntil(start_ + std::chrono::nanoseconds(wall));
}

FrameMailbox::FrameMailbox(std::function<void()> onFresh) : onFresh_(std::move(onFresh)) {}

void FrameMailbox::Publish(const frames::Frame& frame) {
  bool wasFresh = false;
  {
    std::lock_guard lock(mutex_);
    *slot_ = frame;
    wasFresh = std::exchange(fresh_, true);
  }
  // Called after the lock is released, so the callback may itself use this mailbox.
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
