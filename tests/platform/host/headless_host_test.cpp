#include "platform/host/headless/headless_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// A look sees the display as the program left it at its moment, whether the program was
// waiting then or touching ports, and the program's times stay as they are without it.
TEST(HeadlessHostLooks, ALookEndsNoWaitAndCostsNoTime) {
  // Inside a wait, on a port access and at retrace moments.
  const std::vector<Nanoseconds> moments = {
      5 * kMillisecond, 13 * kMillisecond + 1000, machine::Vga::RetraceStart(1),
      machine::Vga::RetraceEnd(1), machine::Vga::RetraceEnd(2) + 2000};
  struct Drawn {
    Nanoseconds time;
    int value;
  };
  auto run = [&moments](bool looking, std::vector<int>& seen) {
    HeadlessHost host;
    machine::Machine pc(host);
    for (const Nanoseconds when : looking ? moments : std::vector<Nanoseconds>{}) {
      host.LookAt(when, [&seen, &pc] { seen.push_back(pc.vga().Memory()[0]); });
    }
    std::vector<Drawn> drawn;
    for (int i = 1; i <= 12; ++i) {
      machine::Halt();
      for (int j = 0; j < 3; ++j) machine::In8(0x3DA);
      pc.vga().Memory()[0] = static_cast<std::uint8_t>(i);
      drawn.push_back({host.Now(), i});
    }
    return drawn;
  };
  std::vector<int> seen;
  std::vector<int> none;
  const std::vector<Drawn> unwatched = run(false, none);
  const std::vector<Drawn> watched = run(true, seen);
  ASSERT_EQ(watched.size(), unwatched.size());
  for (std::size_t i = 0; i < watched.size(); ++i) EXPECT_EQ(watched[i].time, unwatched[i].time);
  // Each look saw what was drawn before its moment, and nothing drawn at it or after.
  ASSERT_EQ(seen.size(), moments.size());
  for (std::size_t i = 0; i < moments.size(); ++i) {
    int before = 0;
    for (const Drawn& d : unwatched) {
      if (d.time < moments[i]) before = d.value;
    }
    EXPECT_EQ(seen[i], before) << "look at " << moments[i];
  }
  EXPECT_GT(seen.back(), seen.front());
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
