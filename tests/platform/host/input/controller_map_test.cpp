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

// One button held, and the button lines it holds.
struct ButtonCase {
  const char* name;
  bool ControllerState::*button;
  std::array<bool, 4> lines;
};

TEST(ControllerMap, ButtonsGiveTheirLines) {
  const ButtonCase cases[] = {
      {"A confirms", &ControllerState::a, {true, false, false, false}},
      {"Y is the menu", &ControllerState::y, {false, true, false, false}},
      {"Start is the menu too", &ControllerState::start, {false, true, false, false}},
      {"X", &ControllerState::x, {false, false, true, false}},
      {"B cancels", &ControllerState::b, {false, false, false, true}},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    ControllerState state;
    state.*c.button = true;
    EXPECT_EQ(MapController(state).lines, c.lines);
  }
  EXPECT_EQ(MapController({}).lines, (std::array<bool, 4>{}));
}

TEST(ControllerMap, AsStickBTheStickIsTheSameAndAAndYOrStartAreItsTwoButtons) {
  const ControllerState pushed{-32768, 16384};
  EXPECT_EQ(MapController(pushed, machine::Stick::B).x, 0);
  EXPECT_EQ(MapController(pushed, machine::Stick::B).y, 825);
  const ButtonCase cases[] = {
      {"A is stick B's first", &ControllerState::a, {false, false, true, false}},
      {"Y is stick B's second", &ControllerState::y, {false, false, false, true}},
      {"Start too", &ControllerState::start, {false, false, false, true}},
      {"X is no button of stick B", &ControllerState::x, {}},
      {"B neither", &ControllerState::b, {}},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    ControllerState state;
    state.*c.button = true;
    EXPECT_EQ(MapController(state, machine::Stick::B).lines, c.lines);
  }
}

}  // namespace
}  // namespace hostinput
