#include "graphics/town_view.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "game/town_data.h"
#include "game/walk_state.h"
#include "graphics/panels.h"
#include "graphics/weather.h"
#include "picture_fixtures.h"
#include "rain_model.h"
#include "support/headless_test.h"
#include "video/display.h"

namespace tour {
namespace {

using testing::At;
using testing::FillScreenWithPattern;
using testing::FirstDifference;
using testing::Paint;
using testing::PaintFrame;
using testing::PatternBytes;
using testing::RainModel;
using testing::Snapshot;

using Picture = std::array<std::uint8_t, 400>;

constexpr std::uint32_t kScreenSeed = 5;
constexpr std::uint32_t kOverlaySeed = 6;
constexpr std::uint8_t kHeroFrameShown = 6;

// Tile t is all colour t. No cell inside the map uses tile 0, so a cell outside it shows as
// colour 0; around the hero every cell has a tile of its own.
std::uint8_t TileOfCell(int x, int y) {
  return static_cast<std::uint8_t>(1 + (x % 15) * 16 + y % 16);
}

Picture Uniform(std::uint8_t colour) {
  Picture picture;
  picture.fill(colour);
  return picture;
}

// The hero: colour 250 on a checkerboard, so transparent pixels show the tiles.
Picture CheckeredHero() {
  Picture picture{};
  for (int i = 0; i < 400; ++i)
    picture[static_cast<std::size_t>(i)] = (i / 20 + i % 20) % 2 ? 250 : 0;
  return picture;
}

// A town of the given tiles around the walk state, with its own overlay.
class TownView : public testing::HeadlessTest {
 protected:
  TownView() {
    for (int x = 0; x < kMapSize; ++x) {
      for (int y = 0; y < kMapSize; ++y)
        map[static_cast<std::size_t>(x * kMapSize + y)] = TileOfCell(x, y);
    }
    for (std::size_t t = 0; t < kTiles; ++t) tiles[t] = Uniform(static_cast<std::uint8_t>(t));
    for (std::size_t f = 0; f < kHeroFrameEntries; ++f)
      heroes[f] = Uniform(static_cast<std::uint8_t>(230 + f));
    heroes[kHeroFrameShown] = CheckeredHero();
  }

  void Install() {
    TownMap = map.data();
    for (std::size_t t = 0; t < kTiles; ++t) TileSet[t] = tiles[t].data();
    for (std::size_t f = 0; f < kHeroFrameEntries; ++f) HeroFrames[f] = heroes[f].data();
    Overlay = overlay.data();
    HeroFrame = kHeroFrameShown;
  }

  void Walk(int x, int y, std::uint8_t facing, std::uint8_t stepOffset) {
    HeroX = static_cast<std::uint8_t>(x);
    HeroY = static_cast<std::uint8_t>(y);
    Facing = facing;
    StepOffset = stepOffset;
  }

  // Tile slot (i, j) of the view, at screen (x, y), onto a screen copy.
  void PaintSlot(std::vector<std::uint8_t>& screen, int i, int j, int x, int y) const {
    const int cellX = HeroX - 5 + i;
    const int cellY = HeroY - 5 + j;
    const bool inMap = cellX >= 0 && cellX < kMapSize && cellY >= 0 && cellY < kMapSize;
    const Picture tile = Uniform(inMap ? TileOfCell(cellX, cellY) : 0);
    Paint(screen, x, y, tile.data());
  }

  // What the frame must look like: the tile slots the walk state calls for, the hero, what
  // `overHero` paints, then the frame.
  std::vector<std::uint8_t> ExpectedView(
      const std::vector<std::uint8_t>& before,
      const std::function<void(std::vector<std::uint8_t>&)>& overHero = {}) const {
    std::vector<std::uint8_t> screen = before;
    const int s = StepOffset;
    int firstI = 1, lastI = 9, firstJ = 1, lastJ = 8, dx = 0, dy = 0;
    if (s > 0 && Facing == kFacingDown) firstJ = 0, dy = s;
    if (s > 0 && Facing == kFacingRight) firstI = 0, dx = s;
    if (s > 0 && Facing == kFacingUp) lastJ = 9, dy = -s;
    if (s > 0 && Facing == kFacingLeft) lastI = 10, dx = -s;
    for (int i = firstI; i <= lastI; ++i) {
      for (int j = firstJ; j <= lastJ; ++j) PaintSlot(screen, i, j, 20 * i + dx, 20 * j + dy);
    }
    Paint(screen, 100, 95, heroes[kHeroFrameShown].data(), 0);
    if (overHero) overHero(screen);
    PaintFrame(screen, overlay);
    return screen;
  }

  std::vector<std::uint8_t> map = std::vector<std::uint8_t>(kTownMapBytes);
  std::array<Picture, kTiles> tiles{};
  std::array<Picture, kHeroFrameEntries> heroes{};
  std::vector<std::uint8_t> overlay = PatternBytes(kOverlayBytes, kOverlaySeed);
};

struct ViewCase {
  friend void PrintTo(const ViewCase& c, std::ostream* out) { *out << c.name; }
  const char* name;
  std::uint8_t facing;
  std::uint8_t stepOffset;
  int heroX, heroY;
};

class TownViewLayouts : public TownView, public ::testing::WithParamInterface<ViewCase> {};

// The menu panel column keeps what it held; columns 0..219 are all redrawn.
TEST_P(TownViewLayouts, TilesHeroAndFrameFollowTheWalkState) {
  const ViewCase& view = GetParam();
  RunAfterStartUp([&] {
    Install();
    Walk(view.heroX, view.heroY, view.facing, view.stepOffset);
    FillScreenWithPattern(BackBuffer, kScreenSeed);
    const std::vector<std::uint8_t> expected = ExpectedView(Snapshot(BackBuffer));
    DrawTownView();
    EXPECT_EQ(FirstDifference(BackBuffer, expected), "");
  });
}

INSTANTIATE_TEST_SUITE_P(
    TownView, TownViewLayouts,
    ::testing::Values(ViewCase{"StandingDown", kFacingDown, 0, 50, 60},
                      ViewCase{"StandingRight", kFacingRight, 0, 50, 60},
                      ViewCase{"StandingUp", kFacingUp, 0, 50, 60},
                      ViewCase{"StandingLeft", kFacingLeft, 0, 50, 60},
                      ViewCase{"StepDownBegins", kFacingDown, 20, 50, 60},
                      ViewCase{"StepDown", kFacingDown, 7, 50, 60},
                      ViewCase{"StepRight", kFacingRight, 7, 50, 60},
                      ViewCase{"StepRightEnds", kFacingRight, 1, 50, 60},
                      ViewCase{"StepUp", kFacingUp, 13, 50, 60},
                      ViewCase{"StepLeft", kFacingLeft, 18, 50, 60},
                      ViewCase{"StepLeftEnds", kFacingLeft, 1, 50, 60},
                      // Cells off the map show tile 0 and nothing is read outside it.
                      ViewCase{"TopLeftCorner", kFacingUp, 5, 1, 2},
                      ViewCase{"BottomRightCorner", kFacingRight, 9, 178, 179}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TownView, StepLeftScrollsTheFirstSlotToColumn2AndBringsInSlot10AtColumn182) {
  RunAfterStartUp([&] {
    Install();
    Walk(50, 60, kFacingLeft, 18);
    DrawTownView();
    // Slot 1 spans x 2..21, of which the frame leaves columns 20 and 21 in view.
    EXPECT_EQ(BackBuffer[At(20, 60)], TileOfCell(46, 58));
    EXPECT_EQ(BackBuffer[At(21, 60)], TileOfCell(46, 58));
    EXPECT_EQ(BackBuffer[At(22, 60)], TileOfCell(47, 58));
    EXPECT_EQ(BackBuffer[At(181, 60)], TileOfCell(54, 58));
    EXPECT_EQ(BackBuffer[At(182, 60)], TileOfCell(55, 58));
    EXPECT_EQ(BackBuffer[At(199, 60)], TileOfCell(55, 58));
  });
}

struct PicturePlace {
  std::int16_t x, y;
};

class PicturePlaces : public testing::HeadlessTest,
                      public ::testing::WithParamInterface<PicturePlace> {};

// A picture lands where its pixels would land one by one through PutPixel, also at the
// edges, where the 16-bit index wraps and nothing may be written outside BackBuffer.
TEST_P(PicturePlaces, TilesAndSpritesLandWherePutPixelPutsTheirPixels) {
  const PicturePlace place = GetParam();
  const std::vector<std::uint8_t> picture = PatternBytes(400, 7);
  std::vector<std::uint8_t> sprite = picture;
  for (std::size_t i = 0; i < sprite.size(); i += 3) sprite[i] = 9;  // the transparent colour
  RunAfterStartUp([&] {
    for (const bool transparent : {false, true}) {
      FillScreenWithPattern(BackBuffer, kScreenSeed);
      const std::uint8_t spare = BackBuffer[kScreenBytes];
      const std::vector<std::uint8_t>& source = transparent ? sprite : picture;
      for (int i = 0; i < 400; ++i) {
        if (transparent && source[static_cast<std::size_t>(i)] == 9) continue;
        PutPixel(static_cast<std::int16_t>(place.x + i % 20),
                 static_cast<std::int16_t>(place.y + i / 20), source[static_cast<std::size_t>(i)]);
      }
      const std::vector<std::uint8_t> expected = Snapshot(BackBuffer);
      const std::uint8_t expectedSpare = BackBuffer[kScreenBytes];
      FillScreenWithPattern(BackBuffer, kScreenSeed);
      BackBuffer[kScreenBytes] = spare;
      if (transparent) {
        DrawSprite(place.x, place.y, 9, sprite.data());
      } else {
        DrawTile(place.x, place.y, picture.data());
      }
      EXPECT_EQ(FirstDifference(BackBuffer, expected), "") << (transparent ? "sprite" : "tile");
      EXPECT_EQ(BackBuffer[kScreenBytes], expectedSpare);
    }
  });
}

INSTANTIATE_TEST_SUITE_P(TownView, PicturePlaces,
                         ::testing::Values(PicturePlace{0, 0}, PicturePlace{100, 95},
                                           PicturePlace{300, 180}, PicturePlace{310, 50},
                                           PicturePlace{310, 190}, PicturePlace{-5, -3},
                                           PicturePlace{200, -1}, PicturePlace{0, 199}));

// Each frame of the rain: the drops on top of the hero, the frame on top of the drops.
TEST_F(TownView, RainIsDrawnOverTheHeroAndUnderTheFrameUntilItStops) {
  std::vector<std::uint8_t> rain(12 * 400);
  for (std::size_t i = 0; i < rain.size(); ++i) rain[i] = static_cast<std::uint8_t>(200 + i / 400);
  directory.WriteFile("rain.spr", rain);
  RunAfterStartUp([&] {
    Install();
    Walk(50, 60, kFacingDown, 0);
    StartRain();
    RainModel model;
    model.Start();
    bool dropOverHero = false;
    bool dropUnderFrame = false;
    for (int frame = 0; frame < 30; ++frame) {
      const auto expected = ExpectedView(Snapshot(BackBuffer), [&](auto& screen) {
        model.Update([&](int x, int y, int picture) {
          Paint(screen, x, y, &rain[static_cast<std::size_t>(picture) * 400]);
          dropOverHero |= x < 120 && x + 20 > 100 && y < 115 && y + 20 > 95;
          dropUnderFrame |= x < 20 || y < 20 || x + 20 > 200 || y + 20 > 180;
        });
      });
      DrawTownView();
      ASSERT_EQ(FirstDifference(BackBuffer, expected), "") << "frame " << frame;
    }
    EXPECT_TRUE(dropOverHero);
    EXPECT_TRUE(dropUnderFrame);
    StopRain();
    FillScreenWithPattern(BackBuffer, kScreenSeed);
    const std::vector<std::uint8_t> dry = ExpectedView(Snapshot(BackBuffer));
    DrawTownView();
    EXPECT_EQ(FirstDifference(BackBuffer, dry), "");
  });
}

}  // namespace
}  // namespace tour
