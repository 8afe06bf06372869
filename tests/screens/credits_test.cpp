#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/services/memory.h"
#include "screens/credits_screen.h"
#include "screens/screen_fixtures.h"
#include "timing/timer.h"
#include "video/display.h"

namespace tour {
namespace {

using namespace testing;

constexpr int kNoLine = -1;
// "This game is dedicated to:" starts at x 40 in colour 1, "Production-", "Art-" and "Code-"
// at x 50 in colour 11; no other line reaches those columns in those colours.
constexpr int kDedicationColumn = 40;
constexpr std::uint8_t kDedicationColour = 1;
constexpr int kStaffColumn = 50;
constexpr std::uint8_t kStaffColour = 11;

// The first of the rows step × n, n = 0..10, where the column shows `colour`, or kNoLine.
// A line's rows start at one of those heights; looking there alone keeps a sample cheap.
int TopmostRow(const machine::Machine& pc, int x, int step, std::uint8_t colour) {
  for (int n = 0; n <= 10; ++n) {
    if (ShownPixel(pc, x, step * n) == colour) return step * n;
  }
  return kNoLine;
}

class Credits : public ScreenTest {
 protected:
  void SetUp() override { WriteSolidFonts(directory); }

  // Records the height of the top line of every frame shown, from the first frame on; once
  // `pressAfter` dedication frames have been shown, `press` runs.
  void WatchFrames(std::size_t pressAfter, std::function<void(machine::Machine&)> press) {
    // The fade-in takes 21 retraces, 300 ms, before any frame.
    Every(host, 200 * kMillisecond, 2 * machine::kMicrosecond,
          [this, pressAfter, press](machine::Machine& m) {
            const int dedication = TopmostRow(m, kDedicationColumn, 15, kDedicationColour);
            const int staff = TopmostRow(m, kStaffColumn, 5, kStaffColour);
            if (dedication != lastDedication) {
              if (dedication != kNoLine) dedicationRows.push_back(dedication);
              lastDedication = dedication;
              if (dedicationRows.size() == pressAfter && dedication != kNoLine) press(m);
              if (dedicationRows.size() == 1 && dedication != kNoLine)
                coloursWhenUp = m.vga().Colours();
            }
            if (staff != lastStaff) {
              if (staff != kNoLine) staffRows.push_back(staff);
              lastStaff = staff;
            }
            return staff != 0;
          });
  }

  void Run() {
    EXPECT_EQ(RunAfterStartUp([&] {
                PrepareWithStick(pc);
                SetTimerRate(kFastTimerRate);  // as the main menu leaves it
                const std::size_t blocks = Ledger().liveBlocks;
                ShowCredits();
                returnedAt = host.Now();
                EXPECT_EQ(Ledger().liveBlocks, blocks) << "font and saved background released";
                lastFrame.assign(BackBuffer, BackBuffer + kScreenBytes);
              }),
              0);
    EXPECT_TRUE(DacIsBlack());
  }

  std::vector<int> dedicationRows, staffRows;
  int lastDedication = kNoLine, lastStaff = kNoLine;
  std::array<machine::Rgb6, 256> coloursWhenUp{};
  std::vector<std::uint8_t> lastFrame;
  Nanoseconds returnedAt = 0;
};

void PressEnter(machine::Machine& m) {
  m.keyboard().Enqueue(kCodeEnter);
}

TEST_F(Credits, PressAfterThreeFramesGivesThreeFramesOfTheStaffLines) {
  WatchFrames(3, PressEnter);
  host.KeyBytes(3 * machine::kSecond, {kCodeEnter | kReleaseBit});
  Run();
  EXPECT_EQ(dedicationRows, (std::vector<int>{15, 30, 45}));
  EXPECT_EQ(staffRows, (std::vector<int>{10, 5, 0})) << "n = 2, 1, 0: Production- at 5n";
}

TEST_F(Credits, DedicationStopsAtTenFramesAndTheStaffRunsUpFromNine) {
  // The slide is over about 310 ms in, after the fade-in.
  host.KeyBytes(700 * kMillisecond, {kCodeEnter});
  host.KeyBytes(800 * kMillisecond, {kCodeEnter | kReleaseBit});
  WatchFrames(0, PressEnter);
  Run();
  EXPECT_EQ(dedicationRows, (std::vector<int>{15, 30, 45, 60, 75, 90, 105, 120, 135, 150}));
  EXPECT_EQ(staffRows, (std::vector<int>{45, 40, 35, 30, 25, 20, 15, 10, 5, 0}));
}

// Each ramp darkens with k: entries 1-5, 6-10 and 11-15.
TEST_F(Credits, LinesAreDrawnInTheirRampsAndTheLastFrameHasAllNineOnTheTopRow) {
  WatchFrames(1, PressEnter);
  host.KeyBytes(3 * machine::kSecond, {kCodeEnter | kReleaseBit});
  Run();
  for (int k = 1; k <= 5; ++k) {
    const auto c = [](int v) { return static_cast<std::uint8_t>(v); };
    EXPECT_EQ(coloursWhenUp[static_cast<std::size_t>(k)],
              (machine::Rgb6{c(63 - 7 * k), c(63 - 7 * k), c(63 - 2 * k)}));
    EXPECT_EQ(coloursWhenUp[static_cast<std::size_t>(5 + k)],
              (machine::Rgb6{c(63 - 8 * k), c(63 - 4 * k), c(63 - 9 * k)}));
    EXPECT_EQ(coloursWhenUp[static_cast<std::size_t>(10 + k)],
              (machine::Rgb6{c(63 - 2 * k), c(63 - 7 * k), c(63 - 7 * k)}));
  }
  // Drawn in order, the last of each column wins: "Code-", the third name, "Korvath".
  const auto at = [&](int x, int y) { return lastFrame[static_cast<std::size_t>(y * 320 + x)]; };
  for (const int y : {0, 8}) {
    EXPECT_EQ(at(50, y), kStaffColour) << y;
    EXPECT_EQ(at(60, y), 1) << y;
    EXPECT_EQ(at(200, y), 6) << y;
    EXPECT_EQ(at(254, y), 6) << "Korvath ends at 254";
  }
  EXPECT_EQ(at(50, 9), 0);
  EXPECT_EQ(at(255, 0), 0);
}

// The end waits for the keyboard only: the press that ends the dedication is still held.
enum class HeldAtTheEnd { Button, Key };

class CreditsEnd : public Credits, public ::testing::WithParamInterface<HeldAtTheEnd> {};

TEST_P(CreditsEnd, WaitsForAHeldKeyButNotForAHeldButton) {
  constexpr Nanoseconds kLetGo = 10 * machine::kSecond;
  const bool key = GetParam() == HeldAtTheEnd::Key;
  WatchFrames(2, [key](machine::Machine& m) {
    if (key) {
      PressEnter(m);
    } else {
      m.gamePort().SetButton(1, true);
    }
  });
  host.At(kLetGo, [key](machine::Machine& m) {
    if (key) {
      m.keyboard().Enqueue(kCodeEnter | kReleaseBit);
    } else {
      m.gamePort().SetButton(1, false);
    }
  });
  Run();
  EXPECT_EQ(staffRows, (std::vector<int>{5, 0}));
  if (key) {
    EXPECT_GE(returnedAt, kLetGo);
  } else {
    EXPECT_LT(returnedAt, 2 * machine::kSecond);
  }
}

INSTANTIATE_TEST_SUITE_P(Held, CreditsEnd,
                         ::testing::Values(HeldAtTheEnd::Button, HeldAtTheEnd::Key),
                         [](const auto& info) {
                           return info.param == HeldAtTheEnd::Key ? "Key" : "Button";
                         });

}  // namespace
}  // namespace tour
