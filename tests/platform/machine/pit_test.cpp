/*
 * Checks the timer chip's divisor loading and the times at which its ticks fall. The chip has no
 * clock of its own here: each load and each TakeTicks call is given the time in nanoseconds.
 * TakeTicks returns the ticks since the last call and uses them up, so the order of calls within a
 * test matters.
 */
#include "platform/machine/pit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace machine {
namespace {

constexpr double kInputHz = 1193182.0;
constexpr std::uint8_t kChannel0LowThenHighSquareWave = 0x36;

// The control byte comes first, then the low and high halves. For 1165 (0x048D) these are 0x8D and
// 0x04.
void LoadDivisor(Pit& pit, std::uint16_t divisor, Nanoseconds now) {
  pit.WriteControl(kChannel0LowThenHighSquareWave);
  pit.WriteData(static_cast<std::uint8_t>(divisor & 0xFF), now);
  pit.WriteData(static_cast<std::uint8_t>(divisor >> 8), now);
}

TEST(Pit, StartsAtTheFirmwareRate) {
  Pit pit;
  EXPECT_EQ(pit.Divisor(), 65536u);
  EXPECT_EQ(pit.TakeTicks(kSecond), 18);  // 18.2065 ticks a second
}

TEST(Pit, TakesTheDivisorLowByteThenHighByte) {
  Pit pit;
  LoadDivisor(pit, 1165, 0);
  EXPECT_EQ(pit.Divisor(), 1165u);
  LoadDivisor(pit, 0, 0);
  EXPECT_EQ(pit.Divisor(), 65536u) << "0 counts 65536";
}

struct RateCase {
  std::uint16_t divisor;  // as written; 0 means 65536
  Nanoseconds span;
};

class PitRate : public ::testing::TestWithParam<RateCase> {};

// Ticks fall every divisor / 1193182 s from the load, the first one a full period after it.
TEST_P(PitRate, TicksFallAtTheChipsPeriod) {
  const RateCase c = GetParam();
  const double count = c.divisor == 0 ? 65536.0 : c.divisor;
  const double period = count / kInputHz * 1e9;
  // A load time other than zero shows that ticks are counted from the load and not from the start
  // of time.
  const Nanoseconds loaded = 12345;
  Pit pit;
  LoadDivisor(pit, c.divisor, loaded);
  EXPECT_NEAR(static_cast<double>(pit.NextTick() - loaded), period, 1.0);
  EXPECT_EQ(pit.TakeTicks(loaded + static_cast<Nanoseconds>(period) - 1), 0);

  // Only whole periods count: 1165 over one second gives 1024.19, so 1024 ticks.
  const auto expected = static_cast<std::int64_t>(std::floor(static_cast<double>(c.span) / period));
  EXPECT_EQ(pit.TakeTicks(loaded + c.span), expected);
  EXPECT_EQ(pit.TakeTicks(loaded + c.span), 0) << "each tick is counted once";
}

INSTANTIATE_TEST_SUITE_P(Rates, PitRate,
                         ::testing::Values(RateCase{1165, kSecond},  // 1024.19 Hz
                                           RateCase{1165, 7 * kSecond},
                                           RateCase{0, 10 * kSecond},  // 18.2065 Hz
                                           RateCase{0, 3600 * kSecond}));

TEST(Pit, ReloadRestartsTheCount) {
  Pit pit;
  LoadDivisor(pit, 1165, 0);
  const Nanoseconds reload = 500 * kMicrosecond;  // half a period in
  LoadDivisor(pit, 1165, reload);
  // The period is 976.38 us, so the tick falls between these two checks. Had the first load's
  // count gone on, its tick at 976.38 us would already show here.
  EXPECT_EQ(pit.TakeTicks(reload + 976 * kMicrosecond), 0);
  EXPECT_EQ(pit.TakeTicks(reload + 977 * kMicrosecond), 1);
}

}  // namespace
}  // namespace machine
