/*
 * Drives the main menu with timed key events on a simulated machine and checks the lit item, the
 * palette, the picture and the choice handed back. Each test schedules its keys and its watcher or
 * palette samples first, then starts the menu, which returns only once a key ends it. WatchLitItem
 * fills litHistory and litTimes, whose first element is the item lit at opening.
 */
#include "screens/main_menu.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/services/memory.h"
#include "screens/screen_fixtures.h"
#include "video/display.h"

namespace tour {
namespace {

using namespace testing;

class MainMenu : public ScreenTest {
 protected:
  void SetUp() override {
    WriteSolidFonts(directory);
    WriteImage(directory, "icebk.Btm", 200);
  }

  // Runs the menu opened with `selection`; returns the choice.
  std::uint8_t Run(std::uint8_t selection) {
    // RunMainMenu writes the choice into selection itself. Blocks are first counted after
    // PrepareLikeStartUp, so that only the menu's own allocations are compared.
    EXPECT_EQ(RunAfterStartUp([&] {
                PrepareLikeStartUp();
                blocksBefore = Ledger().liveBlocks;
                RunMainMenu(selection);
                returnedAt = host.Now();
                divisorAtReturn = pc.pit().Divisor();
                blocksAtReturn = Ledger().liveBlocks;
              }),
              0);
    return selection;
  }

  Nanoseconds returnedAt = 0;
  std::uint32_t divisorAtReturn = 0;
  std::size_t blocksBefore = 0;
  std::size_t blocksAtReturn = 0;
};

class MainMenuMoves : public MainMenu, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MainMenuMoves, LightsTheItemsInTurnAndReturnsTheChoice) {
  const MenuCase& c = GetParam();
  Taps(kMenuUp, kKeyGap, c.keys);
  WatchLitItem(3);
  EXPECT_EQ(Run(c.opensWith), c.result);
  EXPECT_EQ(litHistory, c.lit);
  EXPECT_EQ(divisorAtReturn, kFastDivisor) << "the menu leaves the timer at 1024 a second";
  EXPECT_TRUE(DacIsBlack()) << "the menu ends faded to black";
  EXPECT_EQ(blocksAtReturn, blocksBefore) << "both fonts released";
}

// The lit lists start with the opening item, so DownTwice has three entries for two moves. The
// selection wraps: up from 0 gives 2, down from 2 gives 0. Escape returns 2 while item 1 stays
// lit.
INSTANTIATE_TEST_SUITE_P(
    Keys, MainMenuMoves,
    ::testing::Values(
        MenuCase{"UpOnEnterGameLightsQuit", 0, {kCodeUp, kCodeEnter}, {0, 2}, 2},
        MenuCase{"DownOnQuitLightsEnterGame", 2, {kCodeDown, kCodeEnter}, {2, 0}, 0},
        MenuCase{"DownTwice", 0, {kCodeDown, kCodeDown, kCodeEnter}, {0, 1, 2}, 2},
        MenuCase{"UpFromCredits", 1, {kCodeUp, kCodeEnter}, {1, 0}, 0},
        MenuCase{"OpensWithCreditsLit", 1, {kCodeEnter}, {1}, 1},
        MenuCase{"CancelGivesQuitAndLeavesTheLitItem", 0, {kCodeDown, kCodeEsc}, {0, 1}, 2}),
    [](const auto& info) { return info.param.name; });

TEST_F(MainMenu, KeyHeldWhenTheMenuComesUpDoesNothingUntilReleased) {
  // If this held Enter counted, the menu would return 0. It is let go at 1500 ms, and only the
  // later Down and new Enter choose item 1.
  Press(0, kCodeEnter);
  Release(1500 * kMillisecond, kCodeEnter);
  Tap(2000 * kMillisecond, kCodeDown);
  Tap(2500 * kMillisecond, kCodeEnter);
  WatchLitItem(3);
  EXPECT_EQ(Run(0), 1);
  EXPECT_EQ(litHistory, (std::vector<int>{0, 1}));
  EXPECT_GT(returnedAt, 2500 * kMillisecond);
}

// The repeat gate reopens after 4 slow ticks: 3 to 4 slow periods of 56 ticks at 1024 a
// second, 164 to 220 ms. A new press after a release goes through at once.
TEST_F(MainMenu, HeldDownRepeatsAtTheGatesPaceAndAFreshPressMovesAtOnce) {
  Press(1000 * kMillisecond, kCodeDown);
  Release(2000 * kMillisecond, kCodeDown);
  Press(2050 * kMillisecond, kCodeDown);
  Release(2100 * kMillisecond, kCodeDown);
  Tap(2500 * kMillisecond, kCodeEsc);
  WatchLitItem(3);
  Run(0);
  ASSERT_GE(litTimes.size(), 6u);
  EXPECT_LT(litTimes[1] - 1000 * kMillisecond, 3 * kMillisecond);
  // litTimes[1] is the held key's first move and the last element is the fresh press, which the
  // gate does not bind, so the loop stops before it.
  for (std::size_t i = 2; i + 1 < litTimes.size(); ++i) {
    const Nanoseconds gap = litTimes[i] - litTimes[i - 1];
    EXPECT_GE(gap, 164 * kMillisecond) << "move " << i;
    EXPECT_LE(gap, 220 * kMillisecond) << "move " << i;
  }
  EXPECT_GE(litTimes.back(), 2050 * kMillisecond);
  EXPECT_LT(litTimes.back() - 2050 * kMillisecond, 3 * kMillisecond);
  // Moves while held: at 1000 ms and then every gate period until 2000 ms.
  const std::size_t heldMoves = litTimes.size() - 2;
  // In 1000 ms of holding, gaps of 220 ms fit 4 times and gaps of 164 ms 6 times; with the move at
  // the press itself that makes 5 to 7.
  EXPECT_GE(heldMoves, 5u);
  EXPECT_LE(heldMoves, 7u);
}

TEST_F(MainMenu, ChangingTheSelectionRewritesEntries10To18OnlyAndNeverThePicture) {
  // An upper half of one colour, so that its cycling does not show.
  WriteImage(directory, "icebk.Btm", 200, [](int i) {
    return i >= 128 ? machine::Rgb6{40, 40, 40} : machine::Rgb6{0, 0, 0};
  });
  std::array<machine::Rgb6, 256> before{}, after{};
  std::vector<std::uint8_t> shownBefore, backBefore, backAfter;
  // Down at 600 ms falls between the two palette samples and Escape comes after both, so the fade
  // to black cannot show up as changed entries.
  host.At(400 * kMillisecond, [&](machine::Machine& m) {
    before = m.vga().Colours();
    shownBefore.assign(m.vga().Memory().begin(), m.vga().Memory().begin() + kScreenBytes);
    backBefore.assign(BackBuffer, BackBuffer + kScreenBytes);
  });
  Tap(600 * kMillisecond, kCodeDown);
  host.At(900 * kMillisecond, [&](machine::Machine& m) {
    after = m.vga().Colours();
    EXPECT_TRUE(std::equal(shownBefore.begin(), shownBefore.end(), m.vga().Memory().begin()));
  });
  Tap(1000 * kMillisecond, kCodeEsc);
  EXPECT_EQ(RunAfterStartUp([&] {
              PrepareLikeStartUp();
              std::uint8_t selection = 0;
              RunMainMenu(selection);
              backAfter.assign(BackBuffer, BackBuffer + kScreenBytes);
            }),
            0);
  std::vector<int> changed;
  for (int i = 0; i < 256; ++i) {
    if (before[static_cast<std::size_t>(i)] != after[static_cast<std::size_t>(i)]) {
      changed.push_back(i);
    }
  }
  EXPECT_EQ(changed, (std::vector<int>{10, 11, 12, 13, 14, 15}))
      << "item 0 dimmed, item 1 lit, item 2 untouched";
  EXPECT_EQ(backAfter, backBefore);
}

// Entries 128..255 move on by one position every 40 ticks of 1165/1193182 s: 10.24 moves in
// 400 ms.
TEST_F(MainMenu, UpperHalfCyclesOnePositionEvery40Ticks) {
  WriteImage(directory, "icebk.Btm", 200, [](int i) {
    // Levels 1 to 63 occur once each, so just one rotation of the 128 entries can match.
    const auto level = static_cast<std::uint8_t>(i >= 128 && i < 192 ? i - 128 : 0);
    return machine::Rgb6{level, level, level};
  });
  std::array<machine::Rgb6, 256> first{}, second{};
  host.At(500 * kMillisecond, [&](machine::Machine& m) { first = m.vga().Colours(); });
  host.At(900 * kMillisecond, [&](machine::Machine& m) { second = m.vga().Colours(); });
  Tap(1000 * kMillisecond, kCodeEsc);
  Run(0);
  std::vector<int> shifts;
  for (int r = 0; r < 128; ++r) {
    bool match = true;
    for (int j = 0; j < 128 && match; ++j) {
      // For r = 10, the colour that was in entry 128 must now be in 138, and the one from 250 in
      // 132.
      match = second[static_cast<std::size_t>(128 + (j + r) % 128)] ==
              first[static_cast<std::size_t>(128 + j)];
    }
    if (match) shifts.push_back(r);
  }
  ASSERT_EQ(shifts.size(), 1u);
  // The 10.24 moves show as 10 or 11 whole ones, depending on how soon after the first sample the
  // next move falls.
  EXPECT_GE(shifts[0], 10);
  EXPECT_LE(shifts[0], 11);
  EXPECT_TRUE(std::equal(first.begin(), first.begin() + 128, second.begin()))
      << "nothing lit or dimmed, so the lower half stays";
}

}  // namespace
}  // namespace tour
