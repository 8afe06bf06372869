#include "platform/machine/game_port.h"

#include <gtest/gtest.h>

#include "support/headless_test.h"

namespace machine {
namespace {

constexpr std::uint8_t kAx = 0x01, kAy = 0x02, kBx = 0x04, kBy = 0x08;
constexpr std::uint8_t kButtons = 0xF0;

// How many reads after the trigger each of the four axis bits stays 1 (capped at `limit`).
std::array<int, 4> AxisCounts(GamePort& port, int limit = 2000) {
  std::array<int, 4> counts{};
  port.Write();
  for (int read = 1; read <= limit; ++read) {
    const std::uint8_t value = port.Read();
    for (int axis = 0; axis < 4; ++axis) {
      if (value & (1 << axis)) counts[static_cast<std::size_t>(axis)] = read;
    }
  }
  return counts;
}

TEST(GamePort, EachAxisBitStaysUpForItsCountOfReads) {
  GamePort port;
  port.Plug(Stick::A, 3, 1100);
  port.Plug(Stick::B, 0, 550);
  EXPECT_EQ(AxisCounts(port), (std::array<int, 4>{3, 1100, 0, 550}));
  // A second trigger measures again from the start.
  port.Plug(Stick::A, 20, 21);
  EXPECT_EQ(AxisCounts(port), (std::array<int, 4>{20, 21, 0, 550}));
}

TEST(GamePort, AnUnpluggedStickNeverLetsItsBitsFall) {
  GamePort port;
  port.Plug(Stick::A, 10, 10);
  const std::array<int, 4> counts = AxisCounts(port, 5000);
  EXPECT_EQ(counts[2], 5000);
  EXPECT_EQ(counts[3], 5000);
  port.Unplug(Stick::A);
  EXPECT_EQ(AxisCounts(port, 5000)[0], 5000);
}

TEST(GamePort, ButtonsReadZeroWhileHeld) {
  GamePort port;
  EXPECT_EQ(port.Read() & kButtons, 0xF0);
  port.SetButton(1, true);
  port.SetButton(4, true);
  EXPECT_EQ(port.Read() & kButtons, 0x60);
  port.SetButton(1, false);
  EXPECT_EQ(port.Read() & kButtons, 0x70);
  port.SetButton(0, true);  // no such line
  port.SetButton(5, true);
  EXPECT_EQ(port.Read() & kButtons, 0x70);
}

using GamePortOnMachine = tour::testing::HeadlessTest;

// The count depends on reads alone, not on how long each read takes.
TEST_F(GamePortOnMachine, CountIsExactThroughPort201h) {
  pc.gamePort().Plug(Stick::A, 550, 37);
  Out8(GamePort::kPort, 0);
  int x = 0, y = 0;
  for (int read = 1; read <= 1200; ++read) {
    const std::uint8_t value = In8(GamePort::kPort);
    if (value & kAx) x = read;
    if (value & kAy) y = read;
    if (read == 100) Halt();  // a pause in the middle changes nothing
  }
  EXPECT_EQ(x, 550);
  EXPECT_EQ(y, 37);
  EXPECT_EQ(In8(GamePort::kPort) & (kBx | kBy), kBx | kBy);
}

}  // namespace
}  // namespace machine
