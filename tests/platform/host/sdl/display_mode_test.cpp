#include "platform/host/sdl/display_mode.h"

#include <gtest/gtest.h>

namespace sdlhost {
namespace {

// The game's 320x200 picture in windows from the least to 4K, 4:3, 16:9, 16:10 and 21:9, with
// the factors worked out by hand: integer takes the largest height that fits and the width
// that brings b/a nearest 1.2, square the largest equal factors.
TEST(DisplayModes, WholeFactorsAndCentredBoxesByWindowSize) {
  struct Case {
    int width, height;
    Placement integer, square;
  };
  const Case cases[] = {
      {320, 240, {{0, 20, 320, 200}, 1, 1}, {{0, 20, 320, 200}, 1, 1}},
      {640, 480, {{0, 40, 640, 400}, 2, 2}, {{0, 40, 640, 400}, 2, 2}},
      {800, 600, {{80, 100, 640, 400}, 2, 2}, {{80, 100, 640, 400}, 2, 2}},  // 2 x 3 is 1.5
      {960, 720, {{0, 60, 960, 600}, 3, 3}, {{0, 60, 960, 600}, 3, 3}},
      {1280, 800, {{160, 0, 960, 800}, 3, 4}, {{0, 0, 1280, 800}, 4, 4}},  // 16:10 filled
      {1366, 768, {{203, 84, 960, 600}, 3, 3}, {{203, 84, 960, 600}, 3, 3}},
      {1600, 1200, {{0, 0, 1600, 1200}, 5, 6}, {{0, 100, 1600, 1000}, 5, 5}},  // exact 4:3
      {1920, 1080, {{320, 40, 1280, 1000}, 4, 5}, {{160, 40, 1600, 1000}, 5, 5}},
      {2560, 1080, {{640, 40, 1280, 1000}, 4, 5}, {{480, 40, 1600, 1000}, 5, 5}},  // 21:9
      {2560, 1600, {{160, 0, 2240, 1600}, 7, 8}, {{0, 0, 2560, 1600}, 8, 8}},      // 16:10
      {3440, 1440, {{760, 20, 1920, 1400}, 6, 7}, {{600, 20, 2240, 1400}, 7, 7}},  // 21:9
      {3840, 2160, {{640, 80, 2560, 2000}, 8, 10}, {{320, 80, 3200, 2000}, 10, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
    EXPECT_EQ(PlacePicture(DisplayMode::Integer, 320, 200, c.width, c.height), c.integer);
    EXPECT_EQ(PlacePicture(DisplayMode::Square, 320, 200, c.width, c.height), c.square);
    EXPECT_EQ(PlacePicture(DisplayMode::Stretch, 320, 200, c.width, c.height),
              (Placement{{0, 0, c.width, c.height}, 0, 0}));
    // Sharp is the letterbox and its prescale, as before there were modes.
    const Rect box = Letterbox(c.width, c.height);
    const int factor = PrescaleFactor(320, 200, box, 0);
    EXPECT_EQ(PlacePicture(DisplayMode::Sharp, 320, 200, c.width, c.height),
              (Placement{box, factor, factor, true}));
  }
}

TEST(DisplayModes, TheTextScreenAndWindowsTooSmallForThePicture) {
  // The text screen's 640x400 by the same rule.
  EXPECT_EQ(PlacePicture(DisplayMode::Integer, 640, 400, 1920, 1080),
            (Placement{{320, 140, 1280, 800}, 2, 2}));
  // Too small for it at 1 x 1: the whole of it in the 4:3 box, nearest pixel.
  EXPECT_EQ(PlacePicture(DisplayMode::Integer, 640, 400, 320, 240),
            (Placement{{0, 0, 320, 240}, 0, 0}));
  EXPECT_EQ(PlacePicture(DisplayMode::Square, 640, 400, 600, 500),
            (Placement{{0, 25, 600, 450}, 0, 0}));
  // Minimised: nothing to draw into.
  EXPECT_EQ(PlacePicture(DisplayMode::Integer, 320, 200, 0, 0).box, Rect{});
}

TEST(DisplayModes, NamesAndTheLineAPlayerReads) {
  for (const DisplayMode mode :
       {DisplayMode::Sharp, DisplayMode::Integer, DisplayMode::Square, DisplayMode::Stretch}) {
    EXPECT_EQ(DisplayModeNamed(DisplayModeName(mode)), mode);
  }
  EXPECT_FALSE(DisplayModeNamed("huge"));
  EXPECT_FALSE(DisplayModeNamed("Sharp "));
  EXPECT_EQ(DescribePlacement(DisplayMode::Integer, 1920, 1080),
            "integer 4 x 5 (1280x1000 of 1920x1080)");
  EXPECT_EQ(DescribePlacement(DisplayMode::Sharp, 960, 720),
            "sharp 3 x 3, then smoothly (960x720 of 960x720)");
  EXPECT_EQ(DescribePlacement(DisplayMode::Stretch, 1000, 700),
            "stretch 3.12 x 3.50 (1000x700 of 1000x700)");
}

}  // namespace
}  // namespace sdlhost
