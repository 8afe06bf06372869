/*
 * Times the axes of both sticks in one polling loop on the game port, then takes presence and
 * buttons from the last byte read. Present carries over between reads: it selects the axes the
 * next read waits for, so DetectJoystick sets both flags first to have both sticks waited for.
 */
#include "input/joystick.h"

#include "platform/machine/pc.h"
#include "platform/machine/ports.h"

namespace tour {

JoystickState StickA;
JoystickState StickB;

namespace {

using machine::kGamePort;

constexpr std::uint8_t kStartOneShots = 0xFF;
constexpr std::uint8_t kAxesA = 0x03;
constexpr std::uint8_t kAxesB = 0x0C;
constexpr std::uint32_t kPollLimit = 60000;

// Bits of the port byte: the four one-shots (1 while running), then the button lines
// (0 while held), A's two followed by B's two.
constexpr std::uint8_t kBitAX = 0x01;
constexpr std::uint8_t kBitAY = 0x02;
constexpr std::uint8_t kBitBX = 0x04;
constexpr std::uint8_t kBitBY = 0x08;
using ButtonBits = std::array<std::uint8_t, kStickButtons>;
constexpr ButtonBits kButtonBitsA = {0x10, 0x20, 0x40, 0x80};
constexpr ButtonBits kButtonBitsB = {0x40, 0x80, 0x10, 0x20};

void CountAxis(std::uint8_t state, std::uint8_t bit, std::uint16_t& count) {
  if ((state & bit) != 0) ++count;
}

void TakeButtons(std::uint8_t state, const ButtonBits& bits, JoystickState& stick) {
  if (stick.Present == 0) return;
  for (std::size_t i = 0; i < kStickButtons; ++i) {
    // The lines are active low: state 0xE0 has bit 0x10 clear, which sets Button[0] of A and
    // Button[2] of B.
    stick.Button[i] = (state & bits[i]) == 0 ? 1 : 0;
  }
}

}  // namespace

void ReadJoystick() {
  // Worked out before the states are cleared, since clearing sets Present to 0. With neither stick
  // present the loop reads the port just once.
  std::uint8_t watched = 0;
  if (StickA.Present != 0) watched |= kAxesA;
  if (StickB.Present != 0) watched |= kAxesB;
  StickA = JoystickState{};
  StickB = JoystickState{};

  std::uint32_t polls = 0;
  std::uint8_t state = 0;
  machine::DisableInterrupts();
  machine::Out8(kGamePort, kStartOneShots);
  do {
    state = machine::In8(kGamePort);
    CountAxis(state, kBitAX, StickA.X);
    CountAxis(state, kBitAY, StickA.Y);
    CountAxis(state, kBitBX, StickB.X);
    CountAxis(state, kBitBY, StickB.Y);
    ++polls;
  } while ((state & watched) != 0 && polls <= kPollLimit);
  machine::EnableInterrupts();

  // An axis bit still high at the last read means no answer. TakeButtons tests Present, so both
  // flags are set before it runs.
  StickA.Present = (state & kAxesA) == 0 ? 1 : 0;
  StickB.Present = (state & kAxesB) == 0 ? 1 : 0;
  TakeButtons(state, kButtonBitsA, StickA);
  TakeButtons(state, kButtonBitsB, StickB);
}

void DetectJoystick() {
  StickA.Present = 1;
  StickB.Present = 1;
  ReadJoystick();
}

}  // namespace tour
