/*
 * Checks how a modern controller's state becomes what a PC game port stick would show: two axis
 * counts from 0 to 1100 with rest at 550, and four button lines. MapController does the work from
 * the state, the stick it stands for (A or B) and the player's settings for dead zone, layout and
 * buttons. Most tests are tables of named cases run through it and compared field by field. The
 * last one covers the parsing of layout and button names.
 */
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
  // Opposite directions held together cancel out, so the axis rests at 550 rather than favouring
  // one side.
  bothWays.dpadLeft = bothWays.dpadRight = true;
  // Negative values mean left and up and lead to count 0. Full left, -32768, lies one step further
  // out than full right, yet must still give exactly 0, as the counts are unsigned. In the
  // half-right case the whole part of the result, 226, is added to 550, giving 776.
  const Case cases[] = {
      {"rest", {}, 550, 550},
      {"inside the dead zone, 15 % of 32767", {4915, -4915}, 550, 550},
      {"full left and up", {-32768, -32768}, 0, 0},
      {"full right and down", {32767, 32767}, 1100, 1100},
      // (16384 - 4915) * 550 / (32767 - 4915) = 226.5: from the dead zone's edge outwards
      {"half right", {16384, 0}, 776, 550},
      {"D-pad up left", dpadUpLeft, 0, 0},
      {"D-pad down right", dpadDownRight, 1100, 1100},
      {"D-pad left and right at once", bothWays, 550, 550},
  };
  for (const Case& c : cases) {
    // Adds the case's name to any failure in this pass of the loop, since the line number is the
    // same for all cases.
    SCOPED_TRACE(c.name);
    const StickPort port = MapController(c.state);
    EXPECT_EQ(port.x, c.x);
    EXPECT_EQ(port.y, c.y);
  }
}

// One button held, and the button lines it holds.
struct ButtonCase {
  const char* name;
  // A pointer to a member lets each row of a table name the one button it presses, so a single
  // loop can serve them all.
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
    // The member access c.button binds tighter than .*, so this sets the field of state that the
    // row points to. The state is new in each pass, so no button carries over from the row before.
    state.*c.button = true;
    EXPECT_EQ(MapController(state).lines, c.lines);
  }
  // With nothing pressed no line is held, which shows that the lines above come from the buttons.
  EXPECT_EQ(MapController({}).lines, (std::array<bool, 4>{}));
}

TEST(ControllerMap, AsStickBTheStickIsTheSameAndAAndYOrStartAreItsTwoButtons) {
  // The first two fields are the left stick's x and y. Full left gives 0 and half down gives 776,
  // the same counts as for stick A.
  const ControllerState pushed{-32768, 16384};
  EXPECT_EQ(MapController(pushed, machine::Stick::B).x, 0);
  EXPECT_EQ(MapController(pushed, machine::Stick::B).y, 776);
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

// The player's dead zone and layout: a stick resting a little off centre stays centred, and
// confirm is where the pad's makers put it.
TEST(ControllerMap, DeadZoneAndLayoutAsThePlayerSetsThem) {
  struct Case {
    const char* name;
    ControllerState state;
    ControllerSettings settings;
    std::uint16_t x, y;
    std::array<bool, 4> lines;
  };
  // Buttons are given by position, not by label: a is the bottom one and b the right one, whatever
  // the layout prints on them.
  const auto pad = [](PadLayout type, bool bottom, bool right) {
    ControllerState state;
    state.type = type;
    state.a = bottom;
    state.b = right;
    return state;
  };
  const auto layout = [](PadLayout chosen) {
    ControllerSettings settings;
    settings.layout = chosen;
    return settings;
  };
  // 5 % of 32767 is 1638 in whole steps, so a push of 3277 now lies outside the dead zone, while
  // the default of 15 % still swallows it.
  ControllerSettings narrow;
  narrow.deadZonePercent = 5;
  ControllerSettings shoulder;
  shoulder.lines[0] = Buttons({PadButton::RightShoulder});
  ControllerState shoulderHeld = pad(PadLayout::Xbox, true, false);
  shoulderHeld.rightShoulder = true;
  // With default settings the pad's own type decides which button confirms; a layout chosen in the
  // settings overrides that type. Counts drop their fraction on both sides of the centre: 28.96
  // becomes 28, giving 578 and 522.
  const Case cases[] = {
      {"resting at 10 %", {3277, -3277}, {}, 550, 550, {}},
      {"resting at 14 %", {4587, 4587}, {}, 550, 550, {}},
      // (3277 - 1638) * 550 / (32767 - 1638) = 28.96
      {"10 % with a dead zone of 5 %", {3277, -3277}, narrow, 578, 522, {}},
      {"full deflection whatever the dead zone", {-32768, 32767}, narrow, 0, 1100, {}},
      {"Xbox: bottom confirms",
       pad(PadLayout::Xbox, true, false),
       {},
       550,
       550,
       {true, false, false, false}},
      {"Xbox: right cancels",
       pad(PadLayout::Xbox, false, true),
       {},
       550,
       550,
       {false, false, false, true}},
      {"PlayStation: bottom confirms",
       pad(PadLayout::PlayStation, true, false),
       {},
       550,
       550,
       {true, false, false, false}},
      {"Nintendo: right confirms",
       pad(PadLayout::Nintendo, false, true),
       {},
       550,
       550,
       {true, false, false, false}},
      {"Nintendo: bottom cancels",
       pad(PadLayout::Nintendo, true, false),
       {},
       550,
       550,
       {false, false, false, true}},
      {"a Nintendo pad told it is an Xbox one",
       pad(PadLayout::Nintendo, false, true),
       layout(PadLayout::Xbox),
       550,
       550,
       {false, false, false, true}},
      {"an Xbox pad told it is a Nintendo one",
       pad(PadLayout::Xbox, false, true),
       layout(PadLayout::Nintendo),
       550,
       550,
       {true, false, false, false}},
      {"line 1 given to the right shoulder alone",
       shoulderHeld,
       shoulder,
       550,
       550,
       {true, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StickPort port = MapController(c.state, machine::Stick::A, c.settings);
    EXPECT_EQ(port.x, c.x);
    EXPECT_EQ(port.y, c.y);
    EXPECT_EQ(port.lines, c.lines);
  }
  // As stick B, the Nintendo pad's right button is stick B's first, line 3.
  EXPECT_EQ(MapController(pad(PadLayout::Nintendo, false, true), machine::Stick::B).lines,
            (std::array<bool, 4>{false, false, true, false}));
}

TEST(ControllerMap, NamesOfLayoutsAndButtons) {
  EXPECT_EQ(PadLayoutNamed("Nintendo"), PadLayout::Nintendo);
  EXPECT_FALSE(PadLayoutNamed("sega"));
  // Names are separated by commas, with spaces around them ignored, and the result is the set of
  // them all.
  EXPECT_EQ(PadButtonsNamed("top, Start"), Buttons({PadButton::Top, PadButton::Start}));
  EXPECT_EQ(PadButtonsNamed("confirm"), Buttons({PadButton::Confirm}));
  EXPECT_FALSE(PadButtonsNamed("jump"));
  // A list with separators but no name is refused like an unknown name, rather than read as an
  // empty set of buttons.
  EXPECT_FALSE(PadButtonsNamed(" , "));
}

}  // namespace
}  // namespace hostinput
