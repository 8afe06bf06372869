/*
 * Drives the keyboard, stick and button queries with scan codes and stick moves scheduled at
 * simulated times, then checks what they answer and when. KeyDown and AnyKeyDown change while a
 * test halts; a query also polls the stick, compares it with the JoyMin and JoyMax bounds, and may
 * be held back by the repeat gate, whose state is RepeatKey and a slow countdown. Tests therefore
 * reopen the gate where the answer must depend on the input alone, and detect the stick before
 * relying on its position. The calibration tests check how the bounds are set and what the console
 * shows.
 */
#include "input/input_queries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/start_up.h"
#include "input/joystick.h"
#include "input/keyboard.h"
#include "platform/machine/pc.h"
#include "support/front_end_script.h"
#include "support/headless_test.h"
#include "timing/timer.h"

namespace tour {
namespace {

using machine::kMillisecond;
using machine::Nanoseconds;
using machine::Stick;

constexpr std::uint8_t kRelease = 0x80;
constexpr std::uint8_t kGreyPrefix = 0xE0;

// Halts between checks so that simulated time, and with it the scheduled events and timer ticks,
// can move on. It has no limit of its own: the condition must be one that an event or tick brings
// about.
void WaitUntil(const std::function<bool()>& condition) {
  while (!condition()) machine::Halt();
}

void SetBounds(std::uint16_t min, std::uint16_t max) {
  JoyMinX = min;
  JoyMinY = min;
  JoyMaxX = max;
  JoyMaxY = max;
}

class InputQueries : public testing::HeadlessTest {
 protected:
  // Sends the two-byte form, the prefix and then the code. KeysAnswerTheirOwnQueries sends the
  // bare code, and both end up in the same KeyDown entry.
  void Press(Nanoseconds when, std::uint8_t code) { host.KeyBytes(when, {kGreyPrefix, code}); }
  void Release(Nanoseconds when, std::uint8_t code) {
    host.KeyBytes(when, {kGreyPrefix, static_cast<std::uint8_t>(code | kRelease)});
  }
  void Button(Nanoseconds when, int line, bool held) {
    host.At(when, [line, held](machine::Machine& m) { m.gamePort().SetButton(line, held); });
  }
  // Plugging stick A in again at new counts is how a test moves it. `when` is absolute machine
  // time, not a delay.
  void MoveStick(Nanoseconds when, std::uint16_t x, std::uint16_t y) {
    host.At(when, [x, y](machine::Machine& m) { m.gamePort().Plug(Stick::A, x, y); });
  }
};

// At 1024 ticks a second a slow tick comes every 56 ticks, so the gate of 4 slow ticks
// reopens after 3 to 4 slow periods: 168 to 224 ticks of 1165/1193182 s.
constexpr Nanoseconds kShortestRepeat = 164 * kMillisecond;
// 168 ticks last 164.03 ms and 224 last 218.71 ms, so the two limits sit close around the waits
// the gate can give.
constexpr Nanoseconds kLongestRepeat = 220 * kMillisecond;

TEST_F(InputQueries, HeldDownFiresThenAgainOnlyWhenTheSlowCountdownRunsOut) {
  Press(10 * kMillisecond, kScanDown);
  RunAfterStartUp([&] {
    SetTimerRate(kFastTimerRate);
    WaitUntil([] { return KeyDown[kScanDown] != 0; });
    ASSERT_TRUE(DownPressed());
    Nanoseconds fired = Now();
    for (int repeat = 0; repeat < 3; ++repeat) {
      bool gateWasClosed = true;
      for (;;) {
        // Read before the query, because a query that fires starts the countdown again and the
        // gate would then look closed.
        const bool closed = SlowCountdown[kRepeatGateSlot] != 0;
        const std::uint64_t reads = pc.gamePort().Reads();
        const bool down = DownPressed();
        // With no stick plugged in, a poll is a single port read, so a rise of exactly one means
        // one poll per query, whether it fired or not.
        EXPECT_EQ(pc.gamePort().Reads(), reads + 1) << "a gated query still reads the stick";
        if (down) {
          gateWasClosed = !closed;
          break;
        }
        EXPECT_TRUE(closed) << "held Down did not fire with the gate open";
        machine::Halt();
      }
      EXPECT_TRUE(gateWasClosed) << "fired with the slow countdown still running";
      const Nanoseconds interval = Now() - fired;
      EXPECT_GE(interval, kShortestRepeat);
      EXPECT_LE(interval, kLongestRepeat);
      fired = Now();
    }
  });
}

TEST_F(InputQueries, AnotherDirectionFiresAtOnceAndTheGateOpensAt255) {
  Press(10 * kMillisecond, kScanDown);
  RunAfterStartUp([&] {
    SetTimerRate(kFastTimerRate);
    WaitUntil([] { return KeyDown[kScanDown] != 0; });
    ASSERT_TRUE(DownPressed());
    EXPECT_FALSE(DownPressed());
    // Up while Down is still gated: a different code fires at once, and so does Down after it.
    Press(Now() + kMillisecond, kScanUp);
    WaitUntil([] { return KeyDown[kScanUp] != 0; });
    // Makes sure the countdown is still running, so Up can only fire because its code differs from
    // the last one, not because the wait is over.
    ASSERT_NE(SlowCountdown[kRepeatGateSlot], 0);
    EXPECT_TRUE(UpPressed());
    EXPECT_FALSE(UpPressed());
    // Up was the last to fire, so Down, though held all along, now counts as a different key.
    EXPECT_TRUE(DownPressed());
    EXPECT_FALSE(DownPressed());
    // A menu pass that saw no input opens the gate for the same key.
    RepeatKey = kRepeatGateOpen;
    EXPECT_TRUE(DownPressed());
  });
}

TEST_F(InputQueries, StickAndButtonsAgainstTheBounds) {
  struct Case {
    std::uint16_t x, y;
    int line;  // 0: no button
    bool active, keyOrButton, up, down, confirm, cancel;
  };
  const Case cases[] = {
      {550, 550, 0, false, false, false, false, false, false},
      {100, 100, 0, false, false, false, false, false, false},
      {1000, 1000, 0, false, false, false, false, false, false},
      {99, 550, 0, true, false, false, false, false, false},
      {1001, 550, 0, true, false, false, false, false, false},
      {550, 99, 0, true, false, true, false, false, false},
      {550, 1001, 0, true, false, false, true, false, false},
      {550, 550, 1, true, true, false, false, true, false},
      {550, 550, 2, true, true, false, false, false, false},
      {550, 550, 3, true, true, false, false, false, false},
      {550, 550, 4, true, true, false, false, false, true},
  };
  pc.gamePort().Plug(Stick::A, 550, 550);
  RunAfterStartUp([&] {
    DetectJoystick();
    SetBounds(100, 1000);
    for (const Case& c : cases) {
      pc.gamePort().Plug(Stick::A, c.x, c.y);
      if (c.line != 0) pc.gamePort().SetButton(c.line, true);
      const std::string where =
          std::to_string(c.x) + "," + std::to_string(c.y) + " button " + std::to_string(c.line);
      EXPECT_EQ(InputActive(), c.active) << where;
      EXPECT_EQ(KeyOrButtonDown(), c.keyOrButton) << where;
      // Without this a query could be held back by one that fired just before it, and a false
      // answer would say nothing about the input.
      RepeatKey = kRepeatGateOpen;
      EXPECT_EQ(UpPressed(), c.up) << where;
      RepeatKey = kRepeatGateOpen;
      EXPECT_EQ(DownPressed(), c.down) << where;
      RepeatKey = kRepeatGateOpen;
      EXPECT_EQ(ConfirmPressed(), c.confirm) << where;
      RepeatKey = kRepeatGateOpen;
      EXPECT_EQ(CancelPressed(), c.cancel) << where;
      if (c.line != 0) pc.gamePort().SetButton(c.line, false);
    }
  });
}

TEST_F(InputQueries, KeysAnswerTheirOwnQueries) {
  enum class Fires { None, Up, Down, Confirm, Cancel };
  struct Case {
    std::uint8_t code;
    Fires fires;
  };
  const Case cases[] = {{kScanEsc, Fires::Cancel},
                        {kScanEnter, Fires::Confirm},
                        {kScanUp, Fires::Up},
                        {kScanDown, Fires::Down},
                        {kScanRight, Fires::None}};
  Nanoseconds when = 200 * kMillisecond;  // after the detection's 60 ms with interrupts off
  for (const Case& c : cases) {
    // Each key is down for 50 ms and up for 50, so Esc is held from 200 to 250 ms and Enter from
    // 300 to 350. The queries for a key must finish inside its hold.
    host.KeyBytes(when, {c.code});
    host.KeyBytes(when + 50 * kMillisecond, {static_cast<std::uint8_t>(c.code | kRelease)});
    when += 100 * kMillisecond;
  }
  RunAfterStartUp([&] {
    CalibrateJoystick();  // no stick: the keyboard alone
    for (const Case& c : cases) {
      WaitUntil([&] { return KeyDown[c.code] != 0; });
      const int code = c.code;
      EXPECT_TRUE(InputActive()) << code;
      EXPECT_TRUE(KeyOrButtonDown()) << code;
      RepeatKey = kRepeatGateOpen;
      EXPECT_EQ(UpPressed(), c.fires == Fires::Up) << code;
      RepeatKey = kRepeatGateOpen;
      EXPECT_EQ(DownPressed(), c.fires == Fires::Down) << code;
      RepeatKey = kRepeatGateOpen;
      EXPECT_EQ(ConfirmPressed(), c.fires == Fires::Confirm) << code;
      RepeatKey = kRepeatGateOpen;
      EXPECT_EQ(CancelPressed(), c.fires == Fires::Cancel) << code;
      WaitUntil([] { return AnyKeyDown == 0; });
    }
  });
}

TEST_F(InputQueries, WaitForInputWaitsForTheStickOrAKey) {
  pc.gamePort().Plug(Stick::A, 550, 550);
  MoveStick(300 * kMillisecond, 550, 1050);
  MoveStick(350 * kMillisecond, 550, 550);
  host.KeyBytes(600 * kMillisecond, {kScanEnter});
  RunAfterStartUp([&] {
    DetectJoystick();
    SetBounds(100, 1000);
    // Has to return while the stick is out at 1050, beyond the maximum of 1000, which lasts only
    // from 300 to 350 ms.
    WaitForInput();
    EXPECT_GE(Now(), 300 * kMillisecond);
    EXPECT_LT(Now(), 350 * kMillisecond);
    // The stick must be back inside the bounds first, or the second wait would return at once on
    // the same push.
    WaitUntil([] { return !InputActive(); });
    WaitForInput();
    EXPECT_GE(Now(), 600 * kMillisecond);
    EXPECT_EQ(KeyDown[kScanEnter], 1);
  });
}

class Calibration : public InputQueries {
 protected:
  static void ExpectBounds(std::uint16_t minX, std::uint16_t minY, std::uint16_t maxX,
                           std::uint16_t maxY) {
    EXPECT_EQ(JoyMinX, minX);
    EXPECT_EQ(JoyMinY, minY);
    EXPECT_EQ(JoyMaxX, maxX);
    EXPECT_EQ(JoyMaxY, maxY);
  }
};

const std::string kSkipPrompt = "Press [ESC] Key to skip joystick calibration.";
const std::string kUpperLeftPrompt = "Press Button 1 (A) while holding joystick UP and LEFT";
const std::string kLowerRightPrompt = "Press Button 2 (B) while holding joystick DOWN and RIGHT";

TEST_F(Calibration, WithoutStickAPrintsNothingAndTheStickReadsCentred) {
  pc.gamePort().Plug(Stick::B, 10, 10);
  RunAfterStartUp([&] {
    CalibrateJoystick();
    // Without stick A both axes read 1, which a minimum of 1 still counts as centred, so an absent
    // stick does not look like a push up and left.
    ExpectBounds(1, 1, 1000, 1000);
    EXPECT_FALSE(InputActive());
    EXPECT_FALSE(UpPressed());
    EXPECT_FALSE(DownPressed());
  });
  EXPECT_EQ(host.Console(), "");
}

TEST_F(Calibration, EscHeldFromTheFirstPromptSkipsBothSteps) {
  pc.gamePort().Plug(Stick::A, 20, 20);
  host.KeyBytes(10 * kMillisecond, {kScanEsc});
  host.KeyBytes(500 * kMillisecond, {kScanEsc | kRelease});
  RunAfterStartUp([&] {
    // Esc has to be down before the first prompt; this one hold then answers both steps.
    WaitUntil([] { return KeyDown[kScanEsc] != 0; });
    CalibrateJoystick();
    EXPECT_GE(Now(), 500 * kMillisecond) << "returned with Esc still held";
    ExpectBounds(1, 1, 1000, 1000);
  });
  const std::vector<std::string> expected = {
      kSkipPrompt, "", kUpperLeftPrompt, ">1 1", kLowerRightPrompt, ">1000 1000",
  };
  EXPECT_EQ(ConsoleLines(), expected);
}

TEST_F(Calibration, ButtonsTakeTheCornersFiftyCountsInside) {
  pc.gamePort().Plug(Stick::A, 100, 120);
  Button(200 * kMillisecond, 1, true);
  // Only the read that saw the button counts, not where the stick goes while it is held.
  MoveStick(250 * kMillisecond, 400, 400);
  Button(300 * kMillisecond, 1, false);
  MoveStick(400 * kMillisecond, 1000, 1050);
  Button(400 * kMillisecond, 2, true);
  MoveStick(450 * kMillisecond, 550, 550);
  Button(500 * kMillisecond, 2, false);
  RunAfterStartUp([&] {
    CalibrateJoystick();
    EXPECT_GE(Now(), 500 * kMillisecond) << "returned with button 2 still held";
    // The first corner is 100 + 50 and 120 + 50, the second 1000 - 50 and 1050 - 50. Had the move
    // to 400,400 counted, the minimum would be 450.
    ExpectBounds(150, 170, 950, 1000);
  });
  const std::vector<std::string> expected = {
      kSkipPrompt, "", kUpperLeftPrompt, ">150 170", kLowerRightPrompt, ">950 1000",
  };
  EXPECT_EQ(ConsoleLines(), expected);
}

TEST_F(Calibration, StartUpShowsTheDialogueBeforeLeavingTextMode) {
  // The stick stays at 550 for both buttons, so the corners printed are 550 + 50 and 550 - 50.
  pc.gamePort().Plug(Stick::A, 550, 550);
  Button(0, 1, true);
  Button(100 * kMillisecond, 1, false);
  Button(200 * kMillisecond, 2, true);
  Button(300 * kMillisecond, 2, false);
  testing::WriteBlankFonts(directory);
  host.At(10 * machine::kSecond, [](machine::Machine& m) { m.RequestQuit(); });
  EXPECT_EQ(RunTour(2), 0);
  const std::vector<std::string> expected = {
      kSkipPrompt, "", kUpperLeftPrompt, ">600 600", kLowerRightPrompt, ">500 500", "Init mode 13h",
  };
  const std::vector<std::string> lines = ConsoleLines();
  const auto speeds = std::find(lines.begin(), lines.end(), "Global Talking Speed set to: 30");
  // If the line is not found, `speeds` is the end and the distance is 0. Asking for eight lines,
  // the one found and the seven expected after it, keeps the range below inside the vector.
  ASSERT_GE(lines.end() - speeds, static_cast<std::ptrdiff_t>(expected.size() + 1));
  EXPECT_EQ(std::vector<std::string>(speeds + 1, speeds + 1 + expected.size()), expected);
}

}  // namespace
}  // namespace tour
