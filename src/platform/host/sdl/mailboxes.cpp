#include "platform/host/sdl/mailboxes.h"

#include <algorithm>
#include <utility>

namespace sdlhost {

namespace {

// Pause sends E1h and five bytes more on its press, and has no key of its own in a script.
constexpr std::uint8_t kPauseSequence = 0xE1;

}  // namespace

void InputMailbox::PostAll(std::vector<tourrun::Action> actions) {
  if (actions.empty()) return;
  {
    std::lock_guard lock(mutex_);
    for (tourrun::Action& action : actions) actions_.push_back(std::move(action));
    pending_.store(true, std::memory_order_release);
  }
  posted_.notify_one();
}

void InputMailbox::Post(tourrun::Action action) {
  std::vector<tourrun::Action> one;
  one.push_back(std::move(action));
  PostAll(std::move(one));
}

void InputMailbox::PostKeyBytes(std::span<const std::uint8_t> bytes) {
  std::vector<tourrun::Action> strokes;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == kPauseSequence) break;
    const bool extended = bytes[i] == tourrun::kExtendedPrefix;
    if (extended && ++i == bytes.size()) break;
    const tourrun::Key key{static_cast<std::uint8_t>(bytes[i] & ~tourrun::kBreakBit), extended};
    if (!tourrun::KeyName(key)) continue;
    const bool release = (bytes[i] & tourrun::kBreakBit) != 0;
    strokes.emplace_back(tourrun::KeyCommand{
        release ? tourrun::KeyMotion::Release : tourrun::KeyMotion::Press, key});
  }
  PostAll(std::move(strokes));
}

void InputMailbox::PostStick(const hostinput::StickPort& stick, machine::Stick which) {
  std::optional<hostinput::StickPort>& before = sticks_[static_cast<std::size_t>(which)];
  std::vector<tourrun::Action> changes;
  if (!before || stick.x != before->x || stick.y != before->y) {
    changes.emplace_back(tourrun::StickAt{stick.x, stick.y, which});
  }
  before = stick;
  PostLines(stick.lines, changes);
  PostAll(std::move(changes));
}

void InputMailbox::PostStickUnplugged(machine::Stick which) {
  std::optional<hostinput::StickPort>& before = sticks_[static_cast<std::size_t>(which)];
  if (!before) return;
  before.reset();
  std::vector<tourrun::Action> changes;
  changes.emplace_back(tourrun::StickOff{which});
  if (!sticks_[0] && !sticks_[1]) PostLines({}, changes);
  PostAll(std::move(changes));
}

void InputMailbox::PostLines(const std::array<bool, 4>& lines,
                             std::vector<tourrun::Action>& changes) {
  for (std::size_t line = 0; line < lines.size(); ++line) {
    if (lines[line] == lines_[line]) continue;
    changes.emplace_back(tourrun::ButtonCommand{
        static_cast<int>(line + 1),
        lines[line] ? tourrun::ButtonMotion::Down : tourrun::ButtonMotion::Up});
  }
  lines_ = lines;
}

void InputMailbox::PostQuit() {
  Post(tourrun::QuitCommand{});
}

void InputMailbox::PostSnapMark(std::string name) {
  Post(tourrun::SnapCommand{std::move(name)});
}

bool InputMailbox::Take(std::vector<tourrun::Action>& actions) {
  actions.clear();
  if (!pending_.load(std::memory_order_acquire)) return false;
  std::lock_guard lock(mutex_);
  std::swap(actions, actions_);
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
