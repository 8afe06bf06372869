// The game-port joystick: both analogue sticks read by polling port 201h. A read starts the
// port's four one-shots and counts, per axis, the reads for which its bit stays high, so a
// count grows with the stick's deflection to the right (X) and downwards (Y). The input
// queries, the calibration and the town walk read StickA; StickB is kept the same way.
#pragma once

#include <array>
#include <cstdint>

namespace tour {

inline constexpr std::size_t kStickButtons = 4;

struct JoystickState {
  std::uint8_t Present = 0;  // 1 when the stick answered at the last read
  std::uint16_t X = 0;       // poll counts
  std::uint16_t Y = 0;
  // Button[0] is button 1. Buttons 1 and 2 are the stick's own lines, 3 and 4 the other
  // stick's; 1 = held. A stick that did not answer has all four at 0.
  std::array<std::uint8_t, kStickButtons> Button{};
};

extern JoystickState StickA;
extern JoystickState StickB;

// One complete read of both sticks. Waits only for the sticks that answered at the previous
// read, at most 60001 port reads, with interrupts disabled throughout the polling.
void ReadJoystick();
// Marks both sticks present and reads them; afterwards Present tells which ones answered.
void DetectJoystick();

}  // namespace tour
