/*
 * Tests the keyboard's byte queue alone, with times passed in by hand, and then through the
 * machine's interrupt. Enqueue adds bytes, Advance(now) moves the next one to the output once the
 * last has been read and the byte interval has passed, and ReadData fetches it. On the machine a
 * handler on the keyboard vector does the reading and logs each byte with its time.
 */
#include "platform/machine/keyboard_controller.h"

#include <gtest/gtest.h>

#include "support/headless_test.h"

namespace machine {
namespace {

TEST(KeyboardController, HandsOverOneByteAtATimeInOrder) {
  KeyboardController keyboard;
  keyboard.Enqueue(0x1E);
  keyboard.Enqueue(0x9E);
  keyboard.Enqueue(0x30);

  ASSERT_TRUE(keyboard.Advance(0));
  EXPECT_FALSE(keyboard.Advance(5 * kMillisecond)) << "the first byte has not been read";
  // No due time exists while a byte lies unread: only a read can free the output, not the clock.
  EXPECT_EQ(keyboard.NextByteDue(), -1);
  EXPECT_EQ(keyboard.ReadData(), 0x1E);
  EXPECT_EQ(keyboard.ReadData(), 0x1E) << "the output buffer stays readable";

  // The same moment that was refused above; only the read has changed.
  ASSERT_TRUE(keyboard.Advance(5 * kMillisecond));
  EXPECT_EQ(keyboard.ReadData(), 0x9E);
  // Measured from the hand-over at 5 ms, as ReadData is given no time.
  EXPECT_FALSE(keyboard.Advance(5 * kMillisecond + KeyboardController::kByteInterval - 1))
      << "the serial line needs its time per byte";
  ASSERT_TRUE(keyboard.Advance(5 * kMillisecond + KeyboardController::kByteInterval));
  EXPECT_EQ(keyboard.ReadData(), 0x30);
  EXPECT_FALSE(keyboard.Advance(kSecond));
}

TEST(KeyboardController, LosesBytesBeyondItsBuffer) {
  KeyboardController keyboard;
  // Values run from 1 to 20, so the last one read tells how many were kept.
  for (int i = 0; i < 20; ++i) keyboard.Enqueue(static_cast<std::uint8_t>(i + 1));
  EXPECT_EQ(keyboard.Waiting(), KeyboardController::kKeyboardBufferBytes);
  Nanoseconds now = 0;
  std::uint8_t last = 0;
  while (keyboard.Advance(now)) {
    last = keyboard.ReadData();
    // The step must not be shorter than kByteInterval, or Advance would refuse and end the loop
    // with bytes still queued.
    now += kMillisecond;
  }
  EXPECT_EQ(last, 16) << "the first sixteen survive, the rest are lost";
}

// Through the machine: each byte raises IRQ1 and reaches the vector-9 handler at port 60h.
std::vector<std::pair<Nanoseconds, std::uint8_t>> received;

// Reading the port lets the controller hand over the next byte, and the end of interrupt lets the
// next IRQ1 through; without either, later bytes would not arrive.
void RecordingKeyboardHandler() {
  const std::uint8_t code = In8(KeyboardController::kDataPort);
  received.emplace_back(Machine::Current().host().Now(), code);
  Out8(Pic::kCommandPort, machine::kEndOfInterrupt);
}

using KeyboardControllerOnMachine = tour::testing::HeadlessTest;

TEST_F(KeyboardControllerOnMachine, EachByteReachesTheHandlerAtLeastAMillisecondApart) {
  // The log is global because the handler is a plain function, so it outlives a test.
  received.clear();
  SetInterruptVector(Machine::kKeyboardVector, RecordingKeyboardHandler);
  host.KeyBytes(3 * kMillisecond, {0xE0, 0x48, 0xE0, 0xC8});
  while (Now() < 20 * kMillisecond) Halt();

  ASSERT_EQ(received.size(), 4u);
  const std::uint8_t expected[] = {0xE0, 0x48, 0xE0, 0xC8};
  for (std::size_t i = 0; i < received.size(); ++i) {
    EXPECT_EQ(received[i].second, expected[i]) << i;
    if (i > 0) {
      EXPECT_GE(received[i].first - received[i - 1].first, KeyboardController::kByteInterval);
    }
  }
  EXPECT_GE(received[0].first, 3 * kMillisecond);
  EXPECT_LT(received[0].first, 3 * kMillisecond + 10 * kMicrosecond);
}

}  // namespace
}  // namespace machine
