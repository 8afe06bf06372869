/*
 * Passes queued scan codes one by one through a single output byte, which must be read before the
 * next can load.
 */
#include "platform/machine/keyboard_controller.h"

namespace machine {

void KeyboardController::Enqueue(std::uint8_t code) {
  if (waiting_.size() < kKeyboardBufferBytes) waiting_.push_back(code);
}

Nanoseconds KeyboardController::NextByteDue() const {
  if (waiting_.empty() || outputFull_) return -1;
  return lastLoad_ + kByteInterval;
}

bool KeyboardController::Advance(Nanoseconds now) {
  const Nanoseconds due = NextByteDue();
  if (due < 0 || now < due) return false;
  output_ = waiting_.front();
  waiting_.pop_front();
  outputFull_ = true;
  // Spacing runs from the actual load, so a late call delays later bytes instead of releasing a
  // burst.
  lastLoad_ = now;
  return true;
}

std::uint8_t KeyboardController::ReadData() {
  outputFull_ = false;
  return output_;
}

}  // namespace machine
