// Pacing virtual time against a wall clock that the test moves by hand.
#include "platform/host/clock/pacer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace hostclock {
namespace {

using machine::kMillisecond;

class FakeWall : public WallClock {
 public:
  Nanoseconds Now() override { return now; }
  void SleepUntil(Nanoseconds wall) override {
    ++sleeps;
    now = std::max(now, wall);
  }
  Nanoseconds now = 5 * machine::kSecond;  // any origin: machine time 0 is the wall's now
  int sleeps = 0;
};

TEST(Pacer, SleepsOnlyWhenTheMachineIsMoreThanTheSlackAheadAndThenUntilTheWallCatchesUp) {
  FakeWall wall;
  Pacer pacer(wall);
  EXPECT_FALSE(pacer.Hold(Pacer::kSlack));
  EXPECT_EQ(wall.sleeps, 0);
  EXPECT_TRUE(pacer.Hold(Pacer::kSlack + 1));
  EXPECT_EQ(wall.sleeps, 1);
  EXPECT_EQ(pacer.WallNow(), Pacer::kSlack + 1);
  EXPECT_FALSE(pacer.Hold(Pacer::kSlack + 1));
}

TEST(Pacer, LagIsMadeUpWithoutSleepingButAStallIsSkipped) {
  FakeWall wall;
  Pacer pacer(wall);
  wall.now += 90 * kMillisecond;  // behind by 90 ms: run on, no sleep, no skip
  EXPECT_FALSE(pacer.Hold(0));
  EXPECT_EQ(pacer.WallNow(), 90 * kMillisecond);
  EXPECT_TRUE(pacer.Hold(90 * kMillisecond + Pacer::kSlack + 1));
  wall.now += Pacer::kLongestStall + 50 * kMillisecond;  // stopped: time resumes where it was
  const Nanoseconds machine = pacer.WallNow() - Pacer::kLongestStall - 50 * kMillisecond;
  EXPECT_FALSE(pacer.Hold(machine));
  EXPECT_EQ(pacer.WallNow(), machine);
  EXPECT_EQ(wall.sleeps, 1);
}

}  // namespace
}  // namespace hostclock
