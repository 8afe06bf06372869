#include <gtest/gtest.h>

#include <vector>

#include "game/screen_sequence.h"
#include "graphics/weather.h"
#include "platform/services/memory.h"
#include "town_fixture.h"

namespace tour {
namespace {

using testing::kMillisecond;
using testing::kWalking;
using testing::Nanoseconds;

class TownGame : public testing::TownTest {};

// A whole game in the town, driven by the keyboard: a walk, the talk message, the status
// sheet, the map, the rain on and off, and Esc. Everything it loaded is released at the end.
TEST_F(TownGame, EveryBlockOfTheGameIsReleasedAfterIt) {
  std::vector<std::uint8_t> picture(64769, 3);
  directory.WriteFile("tavrstat.btm", picture);
  std::fill(picture.begin() + 768, picture.end(), 4);
  directory.WriteFile("map.btm", picture);

  Nanoseconds t = kWalking;
  Hold(testing::kRight, t, t + 300 * kMillisecond);
  t += 1000 * kMillisecond;
  Tap(testing::kEnter, t);             // talk
  Tap(0x39, t + 2000 * kMillisecond);  // any key ends the message
  t += 3000 * kMillisecond;
  Tap(testing::kStar, t);  // the menu
  for (int i = 0; i < 4; ++i) Tap(testing::kDown, t + (1000 + 200 * i) * kMillisecond);
  Tap(testing::kEnter, t + 1800 * kMillisecond);  // Status
  Tap(testing::kDown, t + 3000 * kMillisecond);   // ends the sheet
  for (int i = 0; i < 8; ++i) Tap(testing::kDown, t + (5000 + 200 * i) * kMillisecond);
  Tap(testing::kEnter, t + 6800 * kMillisecond);  // Map
  Tap(testing::kDown, t + 9500 * kMillisecond);   // ends the map
  Tap(testing::kEsc, t + 13000 * kMillisecond);   // closes the menu
  t += 14500 * kMillisecond;
  Tap(testing::kR, t);
  Tap(testing::kT, t + 500 * kMillisecond);
  const Nanoseconds leave = t + 1000 * kMillisecond;
  Tap(testing::kEsc, leave);

  // What the player got to see on the way.
  bool talked = false, sheet = false, map = false, rained = false;
  for (Nanoseconds s = kWalking; s < leave; s += 20 * kMillisecond) {
    host.At(s, [&](machine::Machine& machine) {
      talked = talked || Pixel(machine, 10, 190) == 238;
      sheet = sheet || Pixel(machine, 10, 10) == 3;
      map = map || Pixel(machine, 10, 10) == 4;
      rained = rained || RainOn != 0;
    });
  }
  Nanoseconds returned = 0;
  ASSERT_EQ(PlayScriptedTown(2, [&] { returned = host.Now(); }), 0);
  EXPECT_TRUE(talked);
  EXPECT_TRUE(sheet);
  EXPECT_TRUE(map);
  EXPECT_TRUE(rained);
  EXPECT_GT(returned, leave);
  EXPECT_EQ(blocksAfterGame, blocksBeforeGame);
  EXPECT_EQ(bytesAfterGame, bytesBeforeGame);
  // The overlay, the text panel and the town data were all live at once.
  EXPECT_GE(Ledger().peakBytes - bytesBeforeGame,
            35200u + 18600 + 12 * 400 + 64800 + 256 * 400 + 5985 + 132);
}

// Each game loads everything afresh and releases it all again.
TEST_F(TownGame, TwoGamesInARowLeaveNothingBehind) {
  Tap(testing::kEsc, kWalking);
  Tap(testing::kEsc, 2 * kWalking);
  BlockLedger afterSecond{};
  ASSERT_EQ(PlayScriptedTown(2,
                             [&] {
                               PlayTown();
                               afterSecond = Ledger();
                             }),
            0);
  EXPECT_EQ(afterSecond.liveBlocks, blocksBeforeGame);
  EXPECT_EQ(afterSecond.liveBytes, bytesBeforeGame);
}

}  // namespace
}  // namespace tour
