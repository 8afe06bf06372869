/*
 * Keeps a request bit and an in-service bit for each line, with the lowest-numbered line winning.
 */
#include "platform/machine/pic.h"

namespace machine {

void Pic::Request(int line) {
  requests_ |= static_cast<std::uint8_t>(1u << line);
}

std::optional<int> Pic::Deliverable() const {
  for (int line = 0; line < kLines; ++line) {
    if (InService(line)) return std::nullopt;  // lower lines wait for its EOI
    if (Requested(line)) return line;
  }
  return std::nullopt;
}

void Pic::Acknowledge(int line) {
  requests_ &= static_cast<std::uint8_t>(~(1u << line));
  inService_ |= static_cast<std::uint8_t>(1u << line);
}

void Pic::WriteCommand(std::uint8_t value) {
  if (value != kEndOfInterrupt) return;
  // The command names no line, so the highest-priority one in service is ended.
  for (int line = 0; line < kLines; ++line) {
    if (InService(line)) {
      inService_ &= static_cast<std::uint8_t>(~(1u << line));
      return;
    }
  }
}

}  // namespace machine
