#include "platform/machine/bios.h"

#include <gtest/gtest.h>

#include "support/headless_test.h"

namespace machine {
namespace {

using Firmware = tour::testing::HeadlessTest;

std::uint16_t TypedKeyAtHead(const Bios& bios) {
  return bios.ReadWord(bios.ReadWord(Bios::kKeyboardHead));
}

TEST_F(Firmware, VectorsHoldTheFirmwareHandlersAtStart) {
  EXPECT_EQ(GetInterruptVector(Machine::kTimerVector), &FirmwareTimerInterrupt);
  EXPECT_EQ(GetInterruptVector(Machine::kKeyboardVector), &FirmwareKeyboardInterrupt);
}

TEST_F(Firmware, TimerHandlerCountsTheTickWordAtTheFirmwareRate) {
  while (Now() < 10 * kSecond) Halt();
  EXPECT_EQ(pc.bios().TickCount(), 182u);  // 18.2065 a second
  EXPECT_FALSE(pc.pic().InService(Machine::kTimerLine)) << "the handler acknowledged";
}

TEST_F(Firmware, TickWordRollsOverAtMidnight) {
  pc.bios().WriteWord(Bios::kTickCount, 0x00AF);
  pc.bios().WriteWord(Bios::kTickCount + 2, 0x0018);
  pc.bios().TimerTick();
  EXPECT_EQ(pc.bios().TickCount(), 0u);
  EXPECT_EQ(pc.bios().ReadByte(Bios::kMidnightFlag), 1);
}

TEST_F(Firmware, KeyboardHandlerTypesKeysWithTheShiftState) {
  // a, then Shift+a, then the grey Up key; the releases type nothing.
  host.KeyBytes(0, {0x1E, 0x9E, 0x2A, 0x1E, 0x9E, 0xAA, 0xE0, 0x48, 0xE0, 0xC8});
  while (Now() < 30 * kMillisecond) Halt();

  Bios& bios = pc.bios();
  ASSERT_EQ(bios.KeysWaiting(), 3);
  EXPECT_EQ(TypedKeyAtHead(bios), 0x1E61);
  bios.WriteWord(Bios::kKeyboardHead,
                 static_cast<std::uint16_t>(bios.ReadWord(Bios::kKeyboardHead) + 2));
  EXPECT_EQ(TypedKeyAtHead(bios), 0x1E41);
  bios.WriteWord(Bios::kKeyboardHead,
                 static_cast<std::uint16_t>(bios.ReadWord(Bios::kKeyboardHead) + 2));
  EXPECT_EQ(TypedKeyAtHead(bios) >> 8, 0x48);
  EXPECT_EQ(bios.ReadByte(Bios::kShiftFlags), 0) << "shift released again";
  EXPECT_FALSE(pc.pic().InService(Machine::kKeyboardLine));
}

// Pause holds the machine inside the keyboard handler, the timer ticking on, until the next
// key's make code, which ends the hold and is not typed; Pause's own Ctrl code is no Ctrl.
TEST_F(Firmware, PauseHoldsTheMachineWithTheTimerRunningUntilTheNextKeyPress) {
  host.KeyBytes(0, {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5});
  host.KeyBytes(2 * kSecond, {0x9E});              // a release does not end the hold
  host.KeyBytes(3 * kSecond, {0x1E, 0x9E, 0x1F});  // a press does; the next key types
  EnableInterrupts();
  std::uint8_t shiftDuringHold = 0xFF;
  host.At(kSecond, [&](Machine& m) { shiftDuringHold = m.bios().ReadByte(Bios::kShiftFlags); });
  while (Now() < 10 * kMillisecond) Halt();
  // Here only once the hold is over.
  const Nanoseconds resumed = Now();
  EXPECT_GE(resumed, 3 * kSecond);
  EXPECT_LT(resumed, 3 * kSecond + 10 * kMillisecond);
  EXPECT_EQ(shiftDuringHold, 0) << "no Ctrl held";
  EXPECT_GE(pc.bios().TickCount(), 54u) << "the timer ran on through the hold";
  while (Now() < resumed + 10 * kMillisecond) Halt();
  ASSERT_EQ(pc.bios().KeysWaiting(), 1) << "the key that ended the hold is not typed";
  EXPECT_EQ(TypedKeyAtHead(pc.bios()), 0x1F73);
  EXPECT_FALSE(pc.bios().Held());
}

TEST_F(Firmware, FullKeyboardBufferLosesFurtherKeys) {
  Bios& bios = pc.bios();
  for (int i = 0; i < 20; ++i) bios.KeyboardCode(0x1E);
  EXPECT_EQ(bios.KeysWaiting(), 15) << "a 16-word ring holds 15 keys";
  const std::uint16_t head = bios.ReadWord(Bios::kKeyboardHead);
  const std::uint16_t tail = bios.ReadWord(Bios::kKeyboardTail);
  EXPECT_GE(head, Bios::kKeyboardBufferStart);
  EXPECT_LT(tail, Bios::kKeyboardBufferEnd);
}

// A handler that passes every code on to the firmware and then empties the buffer, as a
// program that keeps its own key table does.
void EmptyingKeyboardHandler() {
  CallInterruptHandler(FirmwareKeyboardInterrupt);
  Machine::Current().bios().WriteWord(Bios::kKeyboardHead, ReadBiosWord(Bios::kKeyboardTail));
}

TEST_F(Firmware, GreatestFillIsWhatTheProgramCouldFindBetweenInterrupts) {
  host.KeyBytes(0, {0x1E, 0x9E, 0x30, 0xB0, 0x2E, 0xAE});  // a, b, c typed
  while (Now() < 20 * kMillisecond) Halt();
  Bios& bios = pc.bios();
  EXPECT_EQ(bios.GreatestKeysWaiting(), 3);
  bios.WriteWord(Bios::kKeyboardHead, bios.ReadWord(Bios::kKeyboardTail));  // all read
  host.KeyBytes(Now(), {0x1E, 0x9E});
  while (Now() < 40 * kMillisecond) Halt();
  EXPECT_EQ(bios.KeysWaiting(), 1);
  EXPECT_EQ(bios.GreatestKeysWaiting(), 3) << "the greatest is kept";
}

TEST_F(Firmware, KeysTheHandlerTakesOutBeforeReturningAreNeverSeenWaiting) {
  SetInterruptVector(Machine::kKeyboardVector, EmptyingKeyboardHandler);
  host.KeyBytes(0, {0x1E, 0x9E, 0x30, 0xB0, 0x2E, 0xAE});
  while (Now() < 20 * kMillisecond) Halt();
  EXPECT_EQ(pc.bios().KeysWaiting(), 0);
  EXPECT_NE(pc.bios().ReadWord(Bios::kKeyboardTail), Bios::kKeyboardBufferStart)
      << "the firmware typed the keys";
  EXPECT_EQ(pc.bios().GreatestKeysWaiting(), 0);
}

}  // namespace
}  // namespace machine
