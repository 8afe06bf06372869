#include "platform/host/input/controller_map.h"

#include <gtest/gtest.h>

namespace hostinput {
namespace {

TEST(ControllerMap, LeftStickAndDpadGiveStickACounts) {
  struct Case {
    const char* name;
    ControllerState state;
    std::uint16_t x, y;
  };
  ControllerState dpadUpLeft;
  dpadUpLeft.dpadUp = dpadUpLeft.dpadLeft = true;
  dpadUpLeft.leftX = 32767;  // the D-pad wins over the stick
  ControllerState dpadDownRight;
  dpadDownRight.dpadDown = dpadDownRight.dpadRight = true;
  ControllerState bothWays;
  bothWays.dpadLeft = bothWays.dpadRight = true;
  const Case cases[] = {
      {"rest", {}, 550, 550},
      {"inside the dead zone", {7999, -7999}, 550, 550},
      {"full left and up", {-32768, -32768}, 0, 0},
      {"full right and down", {32767, 32767}, 1100, 1100},
      {"half right", {16384, 0}, 825, 550},
      {"D-pad up left", dpadUpLeft, 0, 0},
      {"D-pad down right", dpadDownRight, 1100, 1100},
      {"D-pad left and right at once", bothWays, 550, 550},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StickPort port = MapController(c.state);
    EXPECT_EQ(port.x, c.x);
    EXPECT_EQ(port.y, c.y);
  }
}

TEST(ControllerMap, ButtonsGiveTheirLines) {
  struct Case {
    const char* name;
    bool ControllerState::*button;
    std::array<bool, 4> lines;
  };
  const Case cases[] = {
      {"A confirms", &ControllerState::a, {true, false, false, false}},
      {"Y is the menu", &ControllerState::y, {false, true, false, false}},
      {"Start is the menu too", &ControllerState::start, {false, true, false, false}},
      {"X", &ControllerState::x, {false, false, true, false}},
      {"B cancels", &ControllerState::b, {false, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ControllerState state;
    state.*c.button = true;
    EXPECT_EQ(MapController(state).lines, c.lines);
  }
  EXPECT_EQ(MapController({}).lines, (std::array<bool, 4>{}));
}

}  // namespace
}  // namespace hostinput
