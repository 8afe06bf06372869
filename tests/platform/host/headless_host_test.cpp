#include "platform/host/headless/headless_host.h"

#include <gtest/gtest.h>

#include <string>

#include "support/headless_test.h"

namespace headless {
namespace {

using machine::kMillisecond;
using HeadlessHostTest = tour::testing::HeadlessTest;

TEST_F(HeadlessHostTest, TimeStandsStillUntilTheProgramWaitsOrTouchesAPort) {
  EXPECT_EQ(Now(), 0);
  EXPECT_EQ(Now(), 0);
  machine::In8(0x3DA);
  EXPECT_EQ(Now(), HeadlessHost::kPortAccessTime);
}

TEST_F(HeadlessHostTest, HaltStopsAtAScheduledEventAndRunsItThere) {
  Nanoseconds ranAt = -1;
  host.At(3 * kMillisecond, [&](machine::Machine&) { ranAt = host.Now(); });
  machine::Halt();
  EXPECT_EQ(Now(), 3 * kMillisecond) << "before the first retrace at 13.09 ms";
  EXPECT_EQ(ranAt, 3 * kMillisecond);
  EXPECT_EQ(host.PendingEvents(), 0u);
}

TEST_F(HeadlessHostTest, EventsDueTogetherRunInTheOrderScheduled) {
  std::string order;
  host.At(5 * kMillisecond, [&](machine::Machine&) { order += 'b'; });
  host.At(2 * kMillisecond, [&](machine::Machine&) { order += 'a'; });
  host.At(5 * kMillisecond, [&](machine::Machine&) { order += 'c'; });
  host.At(5 * kMillisecond, [&](machine::Machine&) { order += 'd'; });
  while (Now() < 6 * kMillisecond) machine::Halt();
  EXPECT_EQ(order, "abcd");
}

// The same schedule gives the same run, to the nanosecond.
TEST(HeadlessHostRepeat, SameEventsGiveTheSameRun) {
  auto run = [] {
    HeadlessHost host;
    machine::Machine pc(host);
    host.KeyBytes(7 * kMillisecond, {0x1E, 0x9E});
    host.At(20 * kMillisecond,
            [](machine::Machine& m) { m.gamePort().Plug(machine::Stick::A, 5, 5); });
    std::string trace;
    for (int i = 0; i < 40; ++i) {
      machine::Halt();
      trace += std::to_string(host.Now()) + ":" + std::to_string(pc.bios().KeysWaiting()) + " ";
    }
    return trace;
  };
  EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace headless
