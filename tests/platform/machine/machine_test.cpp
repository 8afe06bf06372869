/*
 * Checks the simulated PC from the point of view of a program running on it: port access, halting,
 * interrupts and the firmware's video calls. Tests move simulated time forward with port accesses
 * and Halt, then compare Now or a handler's record with computed values. Interrupt handlers are
 * plain functions, so they report through file-level variables that the test reads afterwards. A
 * handler that takes over the timer vector has to send the end-of-interrupt command itself.
 */
#include "platform/machine/machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/headless_test.h"

namespace machine {
namespace {

using MachineCore = tour::testing::HeadlessTest;

int timerCalls = 0;
// Without the end-of-interrupt command the timer line would stay in service and the later ticks
// would not be delivered.
void CountingTimerHandler() {
  ++timerCalls;
  Out8(Pic::kCommandPort, machine::kEndOfInterrupt);
}

TEST_F(MachineCore, PortAccessCostsAMicrosecondAndUnknownPortsReadFF) {
  for (const std::uint16_t port : {0x21, 0x43, 0x61, 0x3C8, 0x3F8}) {
    const Nanoseconds before = Now();
    EXPECT_EQ(In8(port), 0xFF) << port;
    EXPECT_EQ(Now() - before, kMicrosecond);
  }
  const Nanoseconds before = Now();
  Out8(0x3F8, 0x12);
  EXPECT_EQ(Now() - before, kMicrosecond);
}

// With nothing else scheduled, HLT wakes at each retrace edge and each firmware tick.
TEST_F(MachineCore, HaltWakesAtTheNextRetraceEdgeOrInterrupt) {
  constexpr double kDotNs = 1e9 / 25.175e6;
  constexpr double kFrameNs = 800 * 449 * kDotNs;
  constexpr double kTickNs = 65536 / 1193182.0 * 1e9;
  std::vector<double> expected;
  for (int frame = 0; frame < 8; ++frame) {
    expected.push_back(frame * kFrameNs + 412 * 800 * kDotNs);
    expected.push_back(frame * kFrameNs + 414 * 800 * kDotNs);
  }
  expected.push_back(kTickNs);
  expected.push_back(2 * kTickNs);
  std::sort(expected.begin(), expected.end());
  // Eight frames reach to about 113 ms, so the earliest twelve wakes have no gap. Three frames
  // give six edges, the tick at 54.9 ms is seventh, and the twelfth is the sixth frame's pulse
  // start at 84.4 ms.
  expected.resize(12);

  for (const double wake : expected) {
    Halt();
    EXPECT_NEAR(static_cast<double>(Now()), wake, 2.0);
  }
}

TEST_F(MachineCore, InterruptWaitsWhileDisabledAndOnlyOneIsKeptPerLine) {
  timerCalls = 0;
  SetInterruptVector(Machine::kTimerVector, CountingTimerHandler);
  DisableInterrupts();
  while (Now() < 300 * kMillisecond) Halt();  // five firmware ticks fall due
  EXPECT_EQ(timerCalls, 0);
  EnableInterrupts();
  // The five ticks have merged into one pending request, which is delivered before
  // EnableInterrupts returns.
  EXPECT_EQ(timerCalls, 1);
  while (Now() < 400 * kMillisecond) Halt();
  EXPECT_EQ(timerCalls, 3) << "ticks at 329.6 and 384.5 ms";
}

int nestedDepth = 0;
void NestingTimerHandler() {
  nestedDepth = std::max(nestedDepth, Machine::Current().InterruptDepth());
  EXPECT_FALSE(Machine::Current().InterruptsEnabled()) << "entered with interrupts disabled";
  Out8(Pic::kCommandPort, machine::kEndOfInterrupt);
}

TEST_F(MachineCore, HandlerRunsWithInterruptsDisabledAndTheProgramsFlagComesBack) {
  SetInterruptVector(Machine::kTimerVector, NestingTimerHandler);
  while (Now() < 60 * kMillisecond) Halt();
  EXPECT_EQ(nestedDepth, 1);
  EXPECT_TRUE(pc.InterruptsEnabled());
}

// Starts true, so the check for false passes only if the handler really ran and stored the flag.
bool calledWithInterrupts = true;
void FlagRecordingHandler() {
  calledWithInterrupts = Machine::Current().InterruptsEnabled();
}

TEST_F(MachineCore, CalledHandlerReturnsToTheCallersInterruptFlag) {
  DisableInterrupts();
  CallInterruptHandler(FlagRecordingHandler);
  EXPECT_FALSE(calledWithInterrupts);
  EXPECT_FALSE(pc.InterruptsEnabled());
  EnableInterrupts();
  CallInterruptHandler(FlagRecordingHandler);
  EXPECT_TRUE(pc.InterruptsEnabled());
}

TEST_F(MachineCore, PortWriteLogRecordsProgramWritesWithTheirTimes) {
  std::vector<PortWrite> log;
  pc.SetPortWriteLog(&log);
  Out8(0x3C8, 4);
  Out8(0x3C9, 63);
  while (Now() < 60 * kMillisecond) Halt();  // the firmware's EOI is not the program's
  pc.SetPortWriteLog(nullptr);
  Out8(0x3C9, 1);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].port, 0x3C8);
  EXPECT_EQ(log[1].value, 63);
  // A write is stamped after its own microsecond is charged: the first at 1 us, the second at 2
  // us.
  EXPECT_EQ(log[1].time, 2 * kMicrosecond);
}

TEST_F(MachineCore, FirmwareSetModeAndTeletype) {
  DisplayWindow()[100] = 9;
  SetVideoModeFirmware(0x13);
  EXPECT_EQ(pc.vga().Memory()[100], 0);
  TeletypeOutput('x');  // in mode 13h: drawn into the window, not the text screen
  SetVideoModeFirmware(0x03);
  TeletypeOutput('y');
  TeletypeOutput('\r');
  TeletypeOutput('\n');
  EXPECT_EQ(pc.vga().Text()[0].character, 'y');
  EXPECT_EQ(host.Console(), "xy\n") << "CR is not mirrored";
}

}  // namespace
}  // namespace machine
