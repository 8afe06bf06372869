/*
 * Exercises the game port poll through its cost in port reads and through the counts, presence
 * flags and buttons it leaves in StickA and StickB. An axis count is the number of reads before
 * its bit falls, so the slowest axis waited for sets the length of a poll. DetectJoystick waits
 * for both sticks and records which answered; ReadJoystick then waits only for those, so detection
 * has to come first, and again after a stick is plugged in.
 */
#include "input/joystick.h"

#include <gtest/gtest.h>

#include "support/headless_test.h"
#include "timing/timer.h"

namespace tour {
namespace {

using machine::Stick;

class Joystick : public testing::HeadlessTest {
 protected:
  // Port reads taken by `step`.
  std::uint64_t ReadsOf(void (*step)()) {
    const std::uint64_t before = pc.gamePort().Reads();
    step();
    return pc.gamePort().Reads() - before;
  }
  void HoldAllButtons() {
    for (int line = 1; line <= 4; ++line) pc.gamePort().SetButton(line, true);
  }
};

// Reads taken when an axis being waited for does not fall and the poll runs to its limit.
constexpr std::uint64_t kFullPoll = 60001;
using Buttons = std::array<std::uint8_t, kStickButtons>;
constexpr Buttons kNoButtons{};

TEST_F(Joystick, NoStickTakesTheFullPollOnceThenOneReadWithButtonsIgnored) {
  // All four lines are held so that the empty button arrays show the buttons being ignored, not
  // merely unpressed.
  HoldAllButtons();
  RunBare([&] {
    EXPECT_EQ(ReadsOf(DetectJoystick), kFullPoll);
    EXPECT_EQ(StickA.Present, 0);
    EXPECT_EQ(StickB.Present, 0);
    EXPECT_EQ(StickA.Button, kNoButtons);
    EXPECT_EQ(StickB.Button, kNoButtons);

    EXPECT_EQ(ReadsOf(ReadJoystick), 1u);
    EXPECT_EQ(StickA.Present, 0);
    EXPECT_EQ(StickB.Present, 0);
    EXPECT_EQ(StickA.X, 1);
    EXPECT_EQ(StickA.Y, 1);
    EXPECT_EQ(StickA.Button, kNoButtons);
    EXPECT_EQ(StickB.Button, kNoButtons);
  });
}

TEST_F(Joystick, StickAAloneIsWaitedForAfterOneFullPoll) {
  pc.gamePort().Plug(Stick::A, 300, 700);
  RunBare([&] {
    // Stick A is done after 701 reads, but detection also waits for B, which does not answer.
    EXPECT_EQ(ReadsOf(DetectJoystick), kFullPoll);
    EXPECT_EQ(StickA.Present, 1);
    EXPECT_EQ(StickB.Present, 0);
    // Stick A's bits fall after 300 and 700 reads; the 701st read ends the poll, and the
    // unanswering B counts every read.
    EXPECT_EQ(ReadsOf(ReadJoystick), 701u);
    EXPECT_EQ(StickA.Present, 1);
    EXPECT_EQ(StickB.Present, 0);
    EXPECT_EQ(StickB.X, 701);
    EXPECT_EQ(StickB.Y, 701);
  });
}

TEST_F(Joystick, CountsAreTheAxisCounts) {
  struct Case {
    std::uint16_t x, y;
  };
  const Case cases[] = {{550, 550}, {0, 0}, {0, 1100}, {1100, 1}, {1, 2}, {999, 998}};
  pc.gamePort().Plug(Stick::A, 550, 550);
  pc.gamePort().Plug(Stick::B, 550, 550);
  RunBare([&] {
    DetectJoystick();
    for (const Case& c : cases) {
      pc.gamePort().Plug(Stick::A, c.x, c.y);
      // B gets A's pair swapped, so {0, 1100} puts A at 0,1100 and B at 1100,0, and mixed-up axes
      // or sticks would show.
      pc.gamePort().Plug(Stick::B, c.y, c.x);
      ReadJoystick();
      EXPECT_EQ(StickA.X, c.x) << c.x << "," << c.y;
      EXPECT_EQ(StickA.Y, c.y) << c.x << "," << c.y;
      EXPECT_EQ(StickB.X, c.y) << c.x << "," << c.y;
      EXPECT_EQ(StickB.Y, c.x) << c.x << "," << c.y;
      EXPECT_EQ(StickA.Present, 1);
      EXPECT_EQ(StickB.Present, 1);
    }
  });
}

TEST_F(Joystick, EachStickHasItsOwnButtonsThenTheOthers) {
  struct Case {
    bool stickB;
    int line;
    Buttons a, b;
  };
  const Case cases[] = {
      {false, 1, {1, 0, 0, 0}, {}},
      {false, 2, {0, 1, 0, 0}, {}},
      // B's lines reach A's buttons 3 and 4 even with no stick B.
      {false, 3, {0, 0, 1, 0}, {}},
      {false, 4, {0, 0, 0, 1}, {}},
      {true, 1, {1, 0, 0, 0}, {0, 0, 1, 0}},
      {true, 2, {0, 1, 0, 0}, {0, 0, 0, 1}},
      {true, 3, {0, 0, 1, 0}, {1, 0, 0, 0}},
      {true, 4, {0, 0, 0, 1}, {0, 1, 0, 0}},
  };
  RunBare([&] {
    for (const Case& c : cases) {
      pc.gamePort().Plug(Stick::A, 100, 100);
      if (c.stickB) {
        pc.gamePort().Plug(Stick::B, 100, 100);
      } else {
        pc.gamePort().Unplug(Stick::B);
      }
      pc.gamePort().SetButton(c.line, true);
      DetectJoystick();
      EXPECT_EQ(StickA.Button, c.a) << "line " << c.line << " stick B " << c.stickB;
      EXPECT_EQ(StickB.Button, c.b) << "line " << c.line << " stick B " << c.stickB;
      pc.gamePort().SetButton(c.line, false);
    }
  });
}

TEST_F(Joystick, StickUnpluggedAfterDetectionIsDroppedAfterOneFullPoll) {
  pc.gamePort().Plug(Stick::A, 200, 200);
  RunBare([&] {
    DetectJoystick();
    ASSERT_EQ(StickA.Present, 1);
    pc.gamePort().Unplug(Stick::A);
    // A was present at the last poll, so this one still waits for it up to the limit. Finding
    // nothing, it clears Present, which brings the next read down to one.
    EXPECT_EQ(ReadsOf(ReadJoystick), kFullPoll);
    EXPECT_EQ(StickA.Present, 0);
    EXPECT_EQ(ReadsOf(ReadJoystick), 1u);
    // Plugged in again, it is not seen until the next detection.
    pc.gamePort().Plug(Stick::A, 200, 200);
    ReadJoystick();
    EXPECT_EQ(StickA.Present, 0);
    DetectJoystick();
    EXPECT_EQ(StickA.Present, 1);
  });
}

TEST_F(Joystick, TimerTicksWaitWhileThePortIsPolled) {
  RunAfterStartUp([&] {
    SetTimerRate(kFastTimerRate);
    TickCountdown[0] = 1000;
    const machine::Nanoseconds start = Now();
    DetectJoystick();
    // About 60 ms of polling at 1024 ticks a second, yet the one tick held pending is all
    // that counts once interrupts are back on.
    ASSERT_GE(Now() - start, 60 * machine::kMillisecond);
    // Sixty milliseconds is about 61 ticks, so a countdown that kept running would stand near 939;
    // 998 leaves room for the pending tick and one more.
    EXPECT_GE(TickCountdown[0], 998);
  });
}

}  // namespace
}  // namespace tour
