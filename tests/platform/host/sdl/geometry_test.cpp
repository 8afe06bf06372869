#include "platform/host/sdl/geometry.h"

#include <gtest/gtest.h>

namespace sdlhost {
namespace {

TEST(Letterbox, LargestCentredFourByThree) {
  struct Case {
    int width, height;
    Rect expected;
  };
  const Case cases[] = {
      {1280, 960, {0, 0, 1280, 960}},      // exactly 4:3
      {1920, 1080, {240, 0, 1440, 1080}},  // wide: bars left and right
      {800, 1000, {0, 200, 800, 600}},     // tall: bars above and below
      {3840, 2160, {480, 0, 2880, 2160}},  // a high-DPI drawable
      {641, 480, {0, 0, 640, 480}},        // an odd pixel goes to the right
      {0, 0, {0, 0, 0, 0}},                // minimised
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Letterbox(c.width, c.height), c.expected) << c.width << "x" << c.height;
  }
}

TEST(PrescaleFactor, LargestWholeMultipleThatFits) {
  EXPECT_EQ(PrescaleFactor(320, 200, {0, 0, 1280, 960}, 0), 4);      // 960 / 200 = 4.8
  EXPECT_EQ(PrescaleFactor(320, 200, {0, 0, 960, 720}, 0), 3);       // 720 / 200 = 3.6
  EXPECT_EQ(PrescaleFactor(640, 400, {0, 0, 960, 720}, 0), 1);       // the text screen
  EXPECT_EQ(PrescaleFactor(320, 200, {0, 0, 320, 240}, 0), 1);       // one pass does it
  EXPECT_EQ(PrescaleFactor(320, 200, {0, 0, 1600, 1200}, 0), 5);     // the width decides
  EXPECT_EQ(PrescaleFactor(320, 200, {0, 0, 100, 75}, 0), 1);        // never below 1
  EXPECT_EQ(PrescaleFactor(320, 200, {0, 0, 2880, 2160}, 2048), 6);  // texture limit 2048
  EXPECT_EQ(PrescaleFactor(320, 200, {0, 0, 0, 0}, 0), 1);
}

}  // namespace
}  // namespace sdlhost
