#include "text/message_typing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/speeds.h"
#include "input/input_queries.h"
#include "input/joystick.h"
#include "support/headless_test.h"
#include "text/fonts.h"
#include "text/text_fixture.h"
#include "timing/timer.h"
#include "video/display.h"

namespace tour {
namespace {

using machine::kMicrosecond;
using machine::kMillisecond;
using machine::Nanoseconds;
using testing::FontFile;

constexpr std::uint8_t kEnterPress = 0x1C;
constexpr std::uint8_t kEnterRelease = 0x9C;
constexpr double kTick = 1e9 / 1024;  // ns, at the menus' timer rate
constexpr Nanoseconds kProbeStep = 100 * kMicrosecond;
constexpr std::uint8_t kTextColour = 10;

// Every glyph, the space included, is one pixel of value 2 at its top left: a typed
// character shows as colour 11 at the top left of its cell.
struct Cell {
  int line;
  int position;  // 1..38
  int X() const { return 8 * position; }
  int Y() const { return 145 + 10 * line; }
};

MessageBlock Message(const std::vector<std::pair<Cell, char>>& characters) {
  MessageBlock block{};
  for (MessageLine& line : block) line.characters.fill(' ');  // length bytes stay 0
  for (const auto& [cell, c] : characters) {
    block[cell.line].characters[cell.position - 1] = static_cast<std::uint8_t>(c);
  }
  return block;
}

class MessageTyping : public testing::HeadlessTest {
 protected:
  void SetUp() override {
    FontFile font(kFont7x9Layout);
    for (int code = kFirstGlyphCode; code <= kLastGlyphCode; ++code) {
      font.Set(static_cast<char>(code), 0, 0, 2);
    }
    font.WriteTo(directory);
  }

  // Records, every 0.1 ms from the start of the typing to `until` after it, when each cell
  // first shows its character on the display.
  void WatchDisplay(const std::vector<Cell>& cells, Nanoseconds until) {
    firstShown_.assign(cells.size(), std::nullopt);
    for (Nanoseconds t = 0; t <= until; t += kProbeStep) {
      host.At(typingStart_ + t, [this, cells, t](machine::Machine& machine) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
          const std::uint8_t shown =
              machine.vga().Memory()[static_cast<std::size_t>(cells[i].Y() * 320 + cells[i].X())];
          if (!firstShown_[i] && shown == kTextColour + 1) firstShown_[i] = t;
        }
      });
    }
  }

  // Ticks from the start of the typing to the first probe that saw cell i.
  double TicksUntilShown(std::size_t i) const {
    if (!firstShown_[i]) return -1;
    return static_cast<double>(*firstShown_[i]) / kTick;
  }

  // Every watched cell came up at one present, less than `ticks` after the start.
  void ExpectShownTogetherWithin(double ticks) const {
    for (std::size_t i = 0; i < firstShown_.size(); ++i) {
      SCOPED_TRACE(i);
      ASSERT_TRUE(firstShown_[i]);
      EXPECT_EQ(firstShown_[i], firstShown_[0]);
      EXPECT_LT(TicksUntilShown(i), ticks);
    }
  }

  // Input at times from the start of the typing.
  void Keys(Nanoseconds when, std::vector<std::uint8_t> codes) {
    host.KeyBytes(typingStart_ + when, std::move(codes));
  }
  void PressAndRelease(Nanoseconds press, Nanoseconds release) {
    Keys(press, {kEnterPress});
    Keys(release, {kEnterRelease});
  }
  void Button1(Nanoseconds when, bool held) {
    host.At(typingStart_ + when,
            [held](machine::Machine& machine) { machine.gamePort().SetButton(1, held); });
  }

  // Types `block` at the menus' timer rate and talking `speed`. `setUp` runs first; then the
  // start time is taken and `schedule` sets input and probes from it. Returns how long
  // TypeMessage took.
  Nanoseconds Type(
      const MessageBlock& block, std::uint8_t speed, const std::function<void()>& schedule,
      const std::function<void()>& setUp = [] {}) {
    Nanoseconds returned = 0;
    EXPECT_EQ(RunAfterStartUp([&] {
                CalibrateJoystick();
                SetTimerRate(kFastTimerRate);
                TalkingSpeed = speed;
                LoadFont7x9();
                setUp();
                typingStart_ = host.Now();
                // A typing that never ends fails the test instead of hanging it.
                host.At(typingStart_ + 2 * machine::kSecond,
                        [](machine::Machine& machine) { machine.RequestQuit(); });
                schedule();
                TypeMessage(block, kTextColour);
                returned = host.Now() - typingStart_;
                typedInk_ = testing::BackBufferInk();
                leftCountdown_ = TickCountdown[3];
                FreeFont7x9();
              }),
              0);
    return returned;
  }

  std::vector<std::optional<Nanoseconds>> firstShown_;
  Nanoseconds typingStart_ = 0;
  testing::Ink typedInk_;
  std::uint16_t leftCountdown_ = 0xFFFF;
};

TEST_F(MessageTyping, EachCharacterWaitsTheTalkingSpeedAndBlanksCostNothing) {
  const std::vector<Cell> cells = {{0, 1}, {2, 38}, {4, 5}};  // {2, 38} after 75 blank cells
  MessageBlock block = Message({{cells[0], 'A'}, {cells[1], '~'}, {cells[2], '!'}});
  block[3].characters = {};  // control code 0 throughout
  block[3].characters[10] = '\t';

  const Nanoseconds took = Type(block, kTalkingSpeed, [&] {
    WatchDisplay(cells, 200 * kMillisecond);
    PressAndRelease(300 * kMillisecond, 350 * kMillisecond);
  });

  for (std::size_t i = 0; i < cells.size(); ++i) {
    SCOPED_TRACE(i);
    const double expected = 30.0 * static_cast<double>(i + 1);
    EXPECT_GE(TicksUntilShown(i), expected - 1);
    EXPECT_LE(TicksUntilShown(i), expected + 0.2);
  }
  // Only the three characters were drawn, each in its cell, whatever the length bytes say.
  testing::Ink expected;
  for (const Cell& cell : cells) expected[{cell.X(), cell.Y()}] = kTextColour + 1;
  EXPECT_EQ(typedInk_, expected);
  EXPECT_GE(took, 350 * kMillisecond);
  EXPECT_LT(took, 351 * kMillisecond);
  EXPECT_EQ(leftCountdown_, 0);
}

TEST_F(MessageTyping, SpeedZeroShowsTheWholeMessageAtTheFinalPresent) {
  const std::vector<Cell> cells = {{0, 1}, {1, 20}, {4, 38}};

  const Nanoseconds took =
      Type(Message({{cells[0], 'x'}, {cells[1], 'y'}, {cells[2], 'z'}}), 0, [&] {
        WatchDisplay(cells, 50 * kMillisecond);
        PressAndRelease(100 * kMillisecond, 120 * kMillisecond);
      });

  ExpectShownTogetherWithin(1);
  EXPECT_GE(took, 120 * kMillisecond);
  EXPECT_LT(took, 121 * kMillisecond);
}

// The key that hurried the typing does not end it: it must be let go, pressed and let go.
TEST_F(MessageTyping, KeyHeldFromTheStartShowsAllAtOnceAndNeedsAFreshPress) {
  const std::vector<Cell> cells = {{0, 1}, {0, 2}, {3, 7}};

  const Nanoseconds took =
      Type(Message({{cells[0], 'a'}, {cells[1], 'b'}, {cells[2], 'c'}}), kTalkingSpeed, [&] {
        WatchDisplay(cells, 50 * kMillisecond);
        Keys(0, {kEnterPress});
        Keys(100 * kMillisecond, {kEnterRelease});
        PressAndRelease(200 * kMillisecond, 230 * kMillisecond);
        while (!KeyOrButtonDown()) machine::Halt();
      });

  ExpectShownTogetherWithin(1);
  EXPECT_GE(took, 230 * kMillisecond);
  EXPECT_LT(took, 231 * kMillisecond);
}

// A stick held off centre hurries the typing as a key does, but only a key or a button ends
// the message.
TEST_F(MessageTyping, StickOffCentreHurriesButOnlyAButtonEndsIt) {
  const std::vector<Cell> cells = {{0, 1}, {1, 1}, {2, 1}, {3, 1}};

  const Nanoseconds took = Type(
      Message({{cells[0], 'p'}, {cells[1], 'q'}, {cells[2], 'r'}, {cells[3], 's'}}), kTalkingSpeed,
      [&] {
        WatchDisplay(cells, 50 * kMillisecond);
        Button1(400 * kMillisecond, true);
        Button1(420 * kMillisecond, false);
      },
      [&] {
        // Right of the bound 1000 that the calibration without a stick left.
        pc.gamePort().Plug(machine::Stick::A, 1100, 550);
        DetectJoystick();
      });

  // Each stick read takes about a millisecond of port reads, but no character waits 30 ticks.
  ExpectShownTogetherWithin(10);
  EXPECT_GE(took, 420 * kMillisecond);
  EXPECT_LT(took, 425 * kMillisecond);
}

}  // namespace
}  // namespace tour
