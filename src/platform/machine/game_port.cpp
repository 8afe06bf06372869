/*
 * Turns the number of reads since the last write, the stick positions and the held buttons into
 * the one byte the program polls.
 */
#include "platform/machine/game_port.h"

namespace machine {

void GamePort::Plug(Stick stick, std::uint16_t x, std::uint16_t y) {
  sticks_[Index(stick)] = StickState{true, x, y};
}

void GamePort::Unplug(Stick stick) {
  sticks_[Index(stick)].plugged = false;
}

void GamePort::SetButton(int line, bool held) {
  if (line >= 1 && line <= kButtonLines) held_[static_cast<std::size_t>(line - 1)] = held;
}

void GamePort::Write() {
  readsSinceWrite_ = 0;
  started_ = true;
}

std::uint8_t GamePort::Read() {
  ++reads_;
  // The count stops at its maximum, since a wrap to zero would raise the axis bits again.
  if (started_ && readsSinceWrite_ < 0xFFFFFFFFu) ++readsSinceWrite_;
  std::uint8_t value = 0;
  for (std::size_t s = 0; s < sticks_.size(); ++s) {
    const StickState& stick = sticks_[s];
    // Stick A takes bits 0 and 1, stick B bits 2 and 3. With x = 3 the bit reads 1 on reads one to
    // three and 0 from the fourth.
    const std::uint8_t xBit = static_cast<std::uint8_t>(1u << (2 * s));
    const std::uint8_t yBit = static_cast<std::uint8_t>(2u << (2 * s));
    if (!stick.plugged) {
      value |= xBit | yBit;
      continue;
    }
    if (started_ && readsSinceWrite_ <= stick.x) value |= xBit;
    if (started_ && readsSinceWrite_ <= stick.y) value |= yBit;
  }
  for (std::size_t line = 0; line < held_.size(); ++line) {
    if (!held_[line]) value |= static_cast<std::uint8_t>(0x10u << line);
  }
  return value;
}

}  // namespace machine
