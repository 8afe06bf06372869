/*
 * Checks the timer interrupt's countdowns, the divisor given to the timer chip and the share of
 * ticks passed on to the firmware. Test bodies run as the program inside RunAfterStartUp: they set
 * a rate, load a countdown slot and halt until the interrupt has brought it to 0. Results that
 * must outlive the program go into locals captured by reference, and port writes land in the
 * fixture's log only while it is attached to the machine.
 */
#include "timing/timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/machine/bios.h"
#include "support/headless_test.h"

namespace tour {
namespace {

using machine::kMillisecond;
using machine::kSecond;
using machine::Nanoseconds;

constexpr double kChipHz = 1193182.0;
constexpr std::uint16_t kPicPort = 0x20;

class Timer : public testing::HeadlessTest {
 protected:
  // The first tick can come at any point of a period, so a wait of n ticks lasts between n - 1 and
  // n periods; a wait of 0 returns at once.
  void WaitTicks(std::size_t slot, std::uint16_t ticks) {
    TickCountdown[slot] = ticks;
    while (TickCountdown[slot] != 0) machine::Halt();
  }
  void WaitUntil(Nanoseconds when) {
    while (host.Now() < when) machine::Halt();
  }
  std::size_t WritesTo(std::uint16_t port) const {
    return static_cast<std::size_t>(std::count_if(
        log.begin(), log.end(), [&](const machine::PortWrite& w) { return w.port == port; }));
  }
  std::vector<machine::PortWrite> log;
};

struct RateCase {
  std::uint16_t rate;
  double chipCount;  // the divisor the chip counts
};

class TimerRate : public Timer, public ::testing::WithParamInterface<RateCase> {};

TEST_P(TimerRate, CountdownOfThreeEndsOnTheThirdTickAndZeroStaysZero) {
  const RateCase c = GetParam();
  const double periodNs = c.chipCount / kChipHz * 1e9;
  Nanoseconds elapsed = 0;
  std::uint16_t idle = 1;
  RunAfterStartUp([&] {
    SetTimerRate(c.rate);
    WaitTicks(0, 1);  // now just after a tick
    const Nanoseconds start = host.Now();
    // Through three ticks a plain decrement would take this from 0 to 65533.
    TickCountdown[2] = 0;
    WaitTicks(1, 3);
    elapsed = host.Now() - start;
    idle = TickCountdown[2];
  });
  EXPECT_NEAR(static_cast<double>(elapsed), 3 * periodNs, 20'000.0);
  EXPECT_EQ(idle, 0) << "a countdown at 0 must not wrap round";
}

INSTANTIATE_TEST_SUITE_P(Rates, TimerRate,
                         ::testing::Values(RateCase{kFastTimerRate, 1165},  // 1193180 div 1024
                                           RateCase{kFirmwareTimerRate, 65536}),
                         [](const auto& info) { return "Rate" + std::to_string(info.param.rate); });

TEST_F(Timer, BeforeAnyRateIsSetTicksComeAtTheFirmwareRateAndAreAllSlow) {
  std::uint16_t slowLeft = 0;
  Nanoseconds at = 0;
  RunAfterStartUp([&] {
    SlowCountdown[4] = 2;
    WaitTicks(1, 2);
    at = host.Now();
    slowLeft = SlowCountdown[4];
  });
  // Measured from the clock's zero: two full periods, about 109.85 ms.
  EXPECT_NEAR(static_cast<double>(at), 2 * 65536 / kChipHz * 1e9, 20'000.0);
  EXPECT_EQ(slowLeft, 0);
}

// At 1024 a slow tick comes every 56 ticks, the first on the first tick after the change,
// even when the change comes in the middle of a slow period of the rate before.
TEST_F(Timer, SlowTicksAtTheFastRateFallOnTicks1And57And113) {
  std::vector<int> ticksAtSlowTick;
  RunAfterStartUp([&] {
    SetTimerRate(100);  // a slow tick every 5 ticks
    WaitTicks(0, 3);
    // The change has to fall inside a slow period; at a count of 0 the test could not tell whether
    // SetTimerRate restarts the divider.
    ASSERT_NE(DividerCount, 0);
    SetTimerRate(kFastTimerRate);
    // Serves as a tick counter: 60000 less what is left gives the ticks since the change, so 59999
    // left means tick 1.
    TickCountdown[5] = 60000;
    SlowCountdown[3] = 3;
    for (std::uint16_t left : {2, 1, 0}) {
      while (SlowCountdown[3] != left) machine::Halt();
      ticksAtSlowTick.push_back(60000 - TickCountdown[5]);
    }
  });
  EXPECT_EQ(ticksAtSlowTick, (std::vector<int>{1, 57, 113}));
}

TEST_F(Timer, SettingTheRateInForceTouchesNothing) {
  std::uint16_t dividerBefore = 0, dividerAfter = 0;
  RunAfterStartUp([&] {
    SetTimerRate(kFastTimerRate);
    // 30 is no multiple of the 56 ticks between slow ones, so the divider is not at 0 and a
    // restart would show.
    WaitTicks(0, 30);
    dividerBefore = DividerCount;
    pc.SetPortWriteLog(&log);
    SetTimerRate(kFastTimerRate);
    pc.SetPortWriteLog(nullptr);
    dividerAfter = DividerCount;
  });
  EXPECT_TRUE(log.empty());
  EXPECT_NE(dividerBefore, 0);
  EXPECT_EQ(dividerAfter, dividerBefore);
}

struct ChipCase {
  std::uint16_t rate;
  // The divisor's two bytes as the chip takes them: 1165 is 0x048D, and 65536 goes out as 0, which
  // the 16-bit counter takes for its full count.
  std::uint8_t low, high;
  std::uint32_t divisor;
};

class TimerChip : public Timer, public ::testing::WithParamInterface<ChipCase> {};

TEST_P(TimerChip, RateChangeProgramsChannel0InSquareWaveMode) {
  const ChipCase c = GetParam();
  RunAfterStartUp([&] {
    // The firmware rate is already in force at start, and setting it again would write nothing, so
    // move away first, before logging begins.
    if (c.rate == kFirmwareTimerRate) SetTimerRate(kFastTimerRate);
    pc.SetPortWriteLog(&log);
    SetTimerRate(c.rate);
    pc.SetPortWriteLog(nullptr);
    EXPECT_EQ(pc.pit().Divisor(), c.divisor);
  });
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].port, 0x43);
  // Control word: channel 0, low byte then high byte, mode 3, binary count.
  EXPECT_EQ(log[0].value, 0x36);
  EXPECT_EQ(log[1].port, 0x40);
  EXPECT_EQ(log[1].value, c.low);
  EXPECT_EQ(log[2].port, 0x40);
  EXPECT_EQ(log[2].value, c.high);
}

INSTANTIATE_TEST_SUITE_P(Rates, TimerChip,
                         ::testing::Values(ChipCase{1024, 0x8D, 0x04, 1165},
                                           ChipCase{18, 0x00, 0x00, 65536},
                                           ChipCase{100, 0x9B, 0x2E, 11931}),
                         [](const auto& info) { return "Rate" + std::to_string(info.param.rate); });

// Rate 0 has no divisor: the chip goes back to its slowest count, every tick a slow one, as
// before any rate was set.
TEST_F(Timer, RateZeroGivesTheFirmwareRateInsteadOfDividingByZero) {
  std::uint32_t firmwareTicks = 0;
  RunAfterStartUp([&] {
    SetTimerRate(kFastTimerRate);
    SetTimerRate(0);
    EXPECT_EQ(pc.pit().Divisor(), 65536u);
    const std::uint32_t before = pc.bios().TickCount();
    WaitTicks(0, 5);
    firmwareTicks = pc.bios().TickCount() - before;
  });
  EXPECT_EQ(firmwareTicks, 5u);
}

TEST_F(Timer, StartUpLeavesTheChipAlone) {
  pc.SetPortWriteLog(&log);
  // Detaching as the program's first act leaves only start-up's writes in the log.
  RunAfterStartUp([&] { pc.SetPortWriteLog(nullptr); });
  EXPECT_EQ(WritesTo(0x40) + WritesTo(0x43), 0u);
  EXPECT_EQ(pc.pit().Divisor(), 65536u);
}

TEST_F(Timer, FirmwareClockKeepsAbout18Point2TicksASecondAtTheFastRate) {
  std::uint32_t firmwareTicks = 0;
  RunAfterStartUp([&] {
    SetTimerRate(kFastTimerRate);
    const std::uint32_t before = pc.bios().TickCount();
    const Nanoseconds start = host.Now();
    WaitUntil(start + 10 * kSecond);
    firmwareTicks = pc.bios().TickCount() - before;
  });
  // 1193182 / 1165 is about 1024.2 ticks a second; over 10 s, at one slow tick in 56, that makes
  // about 182.9.
  EXPECT_GE(firmwareTicks, 181u);
  EXPECT_LE(firmwareTicks, 184u);
}

// The firmware's handler acknowledges the ticks passed to it; only the others are ours.
TEST_F(Timer, HandlerAcknowledgesOnlyTheTicksItKeeps) {
  std::size_t eoiAtFast = 0, eoiAtFirmware = 0;
  std::uint32_t firmwareTicksAtFirmwareRate = 0;
  RunAfterStartUp([&] {
    SetTimerRate(kFastTimerRate);
    // Uses up the slow tick that comes first after a rate change, so the next 560 hold exactly
    // ten, leaving 550 to acknowledge here.
    WaitTicks(0, 1);
    pc.SetPortWriteLog(&log);
    WaitTicks(0, 560);  // ten slow ticks
    eoiAtFast = WritesTo(kPicPort);

    SetTimerRate(kFirmwareTimerRate);
    log.clear();
    const std::uint32_t before = pc.bios().TickCount();
    WaitTicks(0, 20);
    eoiAtFirmware = WritesTo(kPicPort);
    firmwareTicksAtFirmwareRate = pc.bios().TickCount() - before;
    pc.SetPortWriteLog(nullptr);
  });
  EXPECT_EQ(eoiAtFast, 550u);
  EXPECT_EQ(eoiAtFirmware, 0u);
  EXPECT_EQ(firmwareTicksAtFirmwareRate, 20u) << "every tick reaches the firmware at 18";
}

TEST_F(Timer, ExitPutsTheFirmwareRateAndVectorBack) {
  const int status = RunAfterStartUp([&] {
    SetTimerRate(kFastTimerRate);
    // Shows that the vector was really replaced, so the check after the end proves it was
    // restored.
    EXPECT_EQ(machine::GetInterruptVector(8), &TimerInterrupt);
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(machine::GetInterruptVector(8), &machine::FirmwareTimerInterrupt);
  EXPECT_EQ(pc.pit().Divisor(), 65536u);
  EXPECT_EQ(CurrentTimerRate, kFirmwareTimerRate);
}

}  // namespace
}  // namespace tour
