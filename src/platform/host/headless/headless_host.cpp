#include "platform/host/headless/headless_host.h"

#include <algorithm>
#include <limits>
#include <ostream>

#include "platform/machine/machine.h"

namespace headless {

void HeadlessHost::At(Nanoseconds when, Action action) {
  events_.push(Event{when, nextOrder_++, std::move(action)});
}

void HeadlessHost::KeyBytes(Nanoseconds when, std::vector<std::uint8_t> codes) {
  At(when, [codes = std::move(codes)](machine::Machine& pc) {
    for (const std::uint8_t code : codes) pc.keyboard().Enqueue(code);
  });
}

void HeadlessHost::WaitUntil(Nanoseconds deadline) {
  Nanoseconds target = deadline;
  if (!events_.empty()) target = std::min(target, events_.top().when);
  now_ = std::max(now_, target);
}

void HeadlessHost::DeliverInput(machine::Machine& machine) {
  // An action may itself make machine calls; those must not run the queue again.
  if (delivering_) return;
  delivering_ = true;
  while (!events_.empty() && events_.top().when <= now_) {
    Action action = events_.top().action;
    events_.pop();
    action(machine);
  }
  delivering_ = false;
}

Nanoseconds HeadlessHost::NextInputDue() {
  return events_.empty() ? std::numeric_limits<Nanoseconds>::max() : events_.top().when;
}

void HeadlessHost::ConsoleText(char c) {
  console_.push_back(c);
  if (echo_ != nullptr) {
    echo_->put(c);
    if (c == '\n') echo_->flush();
  }
}

}  // namespace headless
