/*
 * Drives the slot menu with scripted keys on a headless machine and checks the choice it returns,
 * the order in which items light up and single pixels of the finished screen. Keys, watcher and
 * snapshot are placed on the host's timeline first, and Run, called last, plays them while the
 * program runs. What they recorded is compared after Run returns.
 */
#include "screens/slot_menu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/services/memory.h"
#include "screens/screen_fixtures.h"
#include "video/display.h"

namespace tour {
namespace {

using namespace testing;

// Both values lie outside the label faces' 10 to 25, so one pixel tells picture, box and label
// apart.
constexpr std::uint8_t kBoxColour = 77;
constexpr std::uint8_t kPicture = 200;

class SlotMenu : public ScreenTest {
 protected:
  void SetUp() override {
    WriteSolidFonts(directory);
    WriteImage(directory, "wrpbk2.Btm", kPicture);
    // 6600 bytes are a box of 220 by 30, one byte a pixel.
    directory.WriteFile("LGB.GRD", std::vector<std::uint8_t>(6600, kBoxColour));
  }

  // Runs the menu; `look` sees the display once it has faded in.
  std::uint8_t Run(NewGame newGame) {
    // 99 is no item's number, so a menu that never sets the result fails the comparison.
    std::uint8_t result = 99;
    EXPECT_EQ(RunAfterStartUp([&] {
                PrepareLikeStartUp();
                // Counted after start-up, so only blocks the menu itself leaves behind make a
                // difference.
                const std::size_t blocks = Ledger().liveBlocks;
                RunSlotMenu(result, newGame);
                EXPECT_EQ(Ledger().liveBlocks, blocks) << "font and slot box file released";
                EXPECT_EQ(pc.pit().Divisor(), kFastDivisor);
              }),
              0);
    EXPECT_TRUE(DacIsBlack());
    return result;
  }

 public:
  // What the display shows once the menu is up.
  void TakeShownWhenUp() {
    // At 450 ms, ahead of the first key at 500 ms, so no key has changed the picture yet.
    host.At(kMenuUp - 50 * kMillisecond, [this](machine::Machine& m) {
      shown.assign(m.vga().Memory().begin(), m.vga().Memory().begin() + kScreenBytes);
    });
  }
  std::uint8_t ShownAt(int x, int y) const {
    // A snapshot that was never taken is empty, and at() then throws instead of reading past the
    // end.
    return shown.at(static_cast<std::size_t>(y * 320 + x));
  }

  std::vector<std::uint8_t> shown;
};

struct SlotCase {
  MenuCase menu;
  NewGame newGame;
};

void PrintTo(const SlotCase& c, std::ostream* out) {
  *out << c.menu.name;
}

class SlotMenuMoves : public SlotMenu, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(SlotMenuMoves, LightsTheItemsInTurnAndReturnsTheChoice) {
  const SlotCase& c = GetParam();
  Taps(kMenuUp, kKeyGap, c.menu.keys);
  // Six items cover the slots 0 to 3, New Game 4 and Exit Menu 5. The watcher starts at time 0, so
  // the item lit on opening heads the history.
  WatchLitItem(6);
  EXPECT_EQ(Run(c.newGame), c.menu.result);
  EXPECT_EQ(litHistory, c.menu.lit);
}

constexpr std::uint8_t U = kCodeUp, D = kCodeDown, E = kCodeEnter, X = kCodeEsc;

// Up lowers the item number and wraps from 0 to 5; Down does the reverse. With New Game hidden, 4
// is stepped over: U, D, D, U from 5 light 3, 5, 0, 5.
INSTANTIATE_TEST_SUITE_P(
    Keys, SlotMenuMoves,
    ::testing::Values(
        SlotCase{{"OpensWithNewGameLit", 4, {E}, {4}, 4}, NewGame::Allowed},
        SlotCase{{"UpFromFirstSlotLightsExitMenu", 4, {U, U, U, U, U, E}, {4, 3, 2, 1, 0, 5}, 5},
                 NewGame::Allowed},
        SlotCase{{"DownFromExitMenuLightsFirstSlot", 4, {D, D, E}, {4, 5, 0}, 0}, NewGame::Allowed},
        SlotCase{{"SecondSlot", 4, {D, D, D, E}, {4, 5, 0, 1}, 1}, NewGame::Allowed},
        SlotCase{{"ThirdSlot", 4, {U, U, E}, {4, 3, 2}, 2}, NewGame::Allowed},
        SlotCase{{"LastSlot", 4, {U, E}, {4, 3}, 3}, NewGame::Allowed},
        SlotCase{{"CancelGivesExitMenuWhateverIsLit", 4, {U, X}, {4, 3}, 5}, NewGame::Allowed},
        SlotCase{{"HiddenOpensWithExitMenuLit", 5, {E}, {5}, 5}, NewGame::Hidden},
        SlotCase{{"HiddenUpFromExitMenuSkipsToLastSlot", 5, {U, E}, {5, 3}, 3}, NewGame::Hidden},
        SlotCase{{"HiddenDownFromLastSlotSkipsToExitMenu", 5, {U, D, D, U, E}, {5, 3, 5, 0, 5}, 5},
                 NewGame::Hidden},
        SlotCase{{"HiddenCancel", 5, {D, X}, {5, 0}, 5}, NewGame::Hidden}),
    [](const auto& info) { return info.param.menu.name; });

// Each item's face is drawn in its own first entry (10 + 3n) with its top left at the
// item's position; the slot boxes lie under the labels.
void ExpectSlotsAndBoxes(const SlotMenu& menu) {
  // Boxes start at (50, 5) and repeat every 40 lines. Being 220 by 30, the first ends at (269,
  // 34), so x = 270 must show the picture again.
  for (int slot = 0; slot < 4; ++slot) {
    EXPECT_EQ(menu.ShownAt(135, 16 + 40 * slot), 10 + 3 * slot) << "slot " << slot;
    EXPECT_EQ(menu.ShownAt(50, 5 + 40 * slot), kBoxColour) << "box " << slot;
    EXPECT_EQ(menu.ShownAt(269, 34 + 40 * slot), kBoxColour) << "box " << slot;
    EXPECT_EQ(menu.ShownAt(270, 34 + 40 * slot), kPicture) << "box " << slot;
  }
}

TEST_F(SlotMenu, WithNewGameItsItemStandsAboveExitMenu) {
  TakeShownWhenUp();
  Tap(kMenuUp, kCodeEsc);
  Run(NewGame::Allowed);
  ExpectSlotsAndBoxes(*this);
  // The faces are 10 + 3 * 4 = 22 for New Game and 10 + 3 * 5 = 25 for Exit Menu.
  EXPECT_EQ(ShownAt(107, 165), 22);
  EXPECT_EQ(ShownAt(127, 175), kPicture);
  EXPECT_EQ(ShownAt(127, 185), 25);
}

TEST_F(SlotMenu, WithoutNewGameExitMenuMovesUpInto175) {
  TakeShownWhenUp();
  Tap(kMenuUp, kCodeEsc);
  Run(NewGame::Hidden);
  ExpectSlotsAndBoxes(*this);
  EXPECT_EQ(ShownAt(107, 165), kPicture);
  EXPECT_EQ(ShownAt(127, 175), 25);
  EXPECT_EQ(ShownAt(127, 185), kPicture);
}

// The second picture replaces the first; the first stands when the second cannot be opened.
TEST_F(SlotMenu, SecondPictureReplacesTheFirst) {
  // Only the two picture tests write this file; the others run the menu without it.
  WriteImage(directory, "grid.Btm", 100);
  TakeShownWhenUp();
  Tap(kMenuUp, kCodeEsc);
  Run(NewGame::Allowed);
  EXPECT_EQ(ShownAt(2, 198), kPicture);
}

TEST_F(SlotMenu, FirstPictureStandsWhenTheSecondIsMissing) {
  WriteImage(directory, "grid.Btm", 100);
  std::filesystem::remove(directory.Path() / "wrpbk2.Btm");
  TakeShownWhenUp();
  Tap(kMenuUp, kCodeEsc);
  Run(NewGame::Allowed);
  EXPECT_EQ(ShownAt(2, 198), 100);
}

}  // namespace
}  // namespace tour
