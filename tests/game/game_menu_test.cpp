#include "game/game_menu.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "game/town_data.h"
#include "graphics/panels.h"
#include "platform/machine/machine.h"
#include "town_fixture.h"
#include "video/display.h"

namespace tour {
namespace {

using machine::Rgb6;
using testing::kMillisecond;
using testing::kWalking;
using testing::Nanoseconds;

constexpr std::array<Rgb6, 3> kLit = {{{63, 55, 33}, {50, 45, 25}, {41, 36, 21}}};
constexpr std::array<Rgb6, 3> kDim = {{{41, 36, 21}, {35, 30, 18}, {30, 25, 15}}};

std::array<Rgb6, 3> ItemColours(const machine::Vga::Dac& dac, int item) {
  const auto first = static_cast<std::size_t>(10 + 3 * item);
  return {dac[first], dac[first + 1], dac[first + 2]};
}

// Which of items 0..9 are lit, as a string of 'L' (lit), 'd' (dim) and '?' (neither).
std::string Lights(const machine::Vga::Dac& dac) {
  std::string lights;
  for (int item = 0; item < 10; ++item) {
    const auto colours = ItemColours(dac, item);
    lights += colours == kLit ? 'L' : colours == kDim ? 'd' : '?';
  }
  return lights;
}

class GameMenu : public testing::TownTest {
 protected:
  void SampleLights(Nanoseconds when) {
    host.At(when, [this](machine::Machine& machine) {
      lights.push_back(Lights(machine.vga().Colours()));
      title.push_back(ItemColours(machine.vga().Colours(), 10) == kLit);
    });
  }
  std::vector<std::string> lights;
  std::vector<bool> title;
};

// Opened from the walk with the keypad * key: up from Move wraps to Quit, down from Quit
// wraps back; cancel closes the menu and the walk goes on.
TEST_F(GameMenu, HighlightWrapsBothWaysAndCancelReturnsToTheWalk) {
  const Nanoseconds open = kWalking + 100 * kMillisecond;
  Tap(testing::kStar, open);
  SampleLights(open + 900 * kMillisecond);
  Tap(testing::kUp, open + 1000 * kMillisecond);
  SampleLights(open + 1200 * kMillisecond);
  Tap(testing::kDown, open + 1400 * kMillisecond);
  SampleLights(open + 1600 * kMillisecond);
  // Esc held long: the menu waits for its release, so the walk does not take it as well.
  Hold(testing::kEsc, open + 1800 * kMillisecond, open + 2800 * kMillisecond);
  // Back in the walk: a step right moves the view.
  const Nanoseconds walk = open + 4000 * kMillisecond;
  Hold(testing::kRight, walk, walk + 40 * kMillisecond);
  ProbeFrames(walk - 200 * kMillisecond, walk + 400 * kMillisecond);
  Tap(testing::kEsc, walk + 600 * kMillisecond);
  Nanoseconds returned = 0;
  ASSERT_EQ(PlayScriptedTown(2, [&] { returned = host.Now(); }), 0);
  EXPECT_EQ(lights, (std::vector<std::string>{"Lddddddddd", "dddddddddL", "Lddddddddd"}));
  EXPECT_EQ(title, (std::vector<bool>{true, true, true}));
  EXPECT_GT(returned, walk + 600 * kMillisecond) << "the cancel did not leave the walk";
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames.front().cameraX, CameraX(19));
  EXPECT_EQ(frames.back().cameraX, CameraX(20));
}

// Stock does nothing but show the menu again, Move lit; Quit ends the walk without an Esc.
TEST_F(GameMenu, StockReopensTheMenuAndQuitEndsTheWalk) {
  const Nanoseconds open = kWalking + 100 * kMillisecond;
  Tap(testing::kStar, open);
  Tap(testing::kDown, open + 1000 * kMillisecond);
  Tap(testing::kEnter, open + 1200 * kMillisecond);
  SampleLights(open + 1300 * kMillisecond);  // still on Stock while the panel closes
  SampleLights(open + 2200 * kMillisecond);
  Tap(testing::kUp, open + 2400 * kMillisecond);
  Tap(testing::kEnter, open + 2600 * kMillisecond);
  Nanoseconds returned = 0;
  ASSERT_EQ(PlayScriptedTown(2, [&] { returned = host.Now(); }), 0);
  EXPECT_EQ(lights, (std::vector<std::string>{"dLdddddddd", "Lddddddddd"}));
  // Close, then open the plain panel: about 2 × 95 steps of 3 ticks after the confirm.
  EXPECT_GT(returned, open + 2600 * kMillisecond);
  EXPECT_LT(returned, open + 3400 * kMillisecond);
}

// One input step for RunGameMenu: keys tapped, or joystick button lines held together.
struct MenuStep {
  std::vector<std::uint8_t> keys;
  std::vector<int> buttons;
};

struct MenuCase {
  friend void PrintTo(const MenuCase& c, std::ostream* out) { *out << c.name; }
  const char* name;
  std::vector<std::string_view> entries;  // entries 1.. of the table; 0 is the title
  std::uint8_t start;
  std::uint8_t cancelValue;
  std::vector<MenuStep> steps;
  std::uint8_t result;
  int itemsDrawn;
};

const std::vector<std::string_view> kGameItems = {"Move",   "Stock", "Magic",   "Equipment",
                                                  "Status", "Rod",   "Options", "Files",
                                                  "Map",    "Quit",  "end"};
const MenuStep kUpStep{{testing::kUp}, {}};
const MenuStep kDownStep{{testing::kDown}, {}};
const MenuStep kConfirm{{testing::kEnter}, {}};
const MenuStep kCancel{{testing::kEsc}, {}};

class MenuSelection : public GameMenu, public ::testing::WithParamInterface<MenuCase> {
 protected:
  static void FillTable(const std::vector<std::string_view>& entries) {
    const auto write = [](std::size_t index, std::string_view text) {
      std::uint8_t* entry = MenuItemTable + 11 * index;
      entry[0] = static_cast<std::uint8_t>(text.size());
      for (std::size_t i = 0; i < text.size(); ++i)
        entry[1 + i] = static_cast<std::uint8_t>(text[i]);
    };
    write(0, "Main Menu");
    for (std::size_t i = 0; i < entries.size(); ++i) write(i + 1, entries[i]);
  }
};

// The stick is plugged so that two buttons can go down in the same instant.
TEST_P(MenuSelection, ChoosesWithTheHighlightOrCancels) {
  const MenuCase menu = GetParam();
  pc.gamePort().Plug(machine::Stick::A, machine::GamePort::kCentre, machine::GamePort::kCentre);
  Hold(testing::kEsc, 0, 100 * kMillisecond);  // skips both calibration steps
  Nanoseconds when = 3000 * kMillisecond;
  for (const MenuStep& step : menu.steps) {
    for (std::uint8_t key : step.keys) Tap(key, when);
    const std::vector<int> lines = step.buttons;
    host.At(when, [lines](machine::Machine& machine) {
      for (int line : lines) machine.gamePort().SetButton(line, true);
    });
    host.At(when + 60 * kMillisecond, [lines](machine::Machine& machine) {
      for (int line : lines) machine.gamePort().SetButton(line, false);
    });
    when += 300 * kMillisecond;
  }
  std::uint8_t result = 255;
  std::vector<std::uint8_t> panelColumn;
  ASSERT_EQ(RunInLoadedGame([&] {
              FillTable(menu.entries);
              result = RunGameMenu(menu.start, menu.cancelValue);
              for (int y = 0; y < 200; ++y) {
                for (int x = 220; x < 320; ++x) panelColumn.push_back(BackBuffer[y * 320 + x]);
              }
            }),
            0);
  EXPECT_EQ(result, menu.result);
  // Item i stands at rows 40 + 15i .. 48 + 15i, give or take its rim.
  for (int y = 0; y < 200; ++y) {
    bool plain = true;
    for (int x = 0; x < 100; ++x) {
      plain = plain && panelColumn[static_cast<std::size_t>(100 * y + x)] ==
                           PanelByte(static_cast<std::size_t>(100 * y + x));
    }
    const int item = (y - 39) / 15;
    const bool textRow = y >= 9 && y <= 19 ? true : y >= 39 && (y - 39) % 15 <= 10;
    const bool expectText = y < 39 ? textRow : textRow && item < menu.itemsDrawn;
    if (!expectText) {
      EXPECT_TRUE(plain) << "row " << y;
    } else if (y >= 39 && (y - 39) % 15 == 1) {
      EXPECT_FALSE(plain) << "row " << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Town, MenuSelection,
    ::testing::Values(
        MenuCase{"DownTwiceAndConfirm", kGameItems, 0, 0, {kDownStep, kDownStep, kConfirm}, 2, 10},
        MenuCase{"UpFromTheFirstWrapsToTheLast", kGameItems, 0, 0, {kUpStep, kConfirm}, 9, 10},
        MenuCase{"DownFromTheLastWrapsToTheFirst", kGameItems, 9, 0, {kDownStep, kConfirm}, 0, 10},
        MenuCase{"CancelGivesTheCancelValue", kGameItems, 0, 7, {kDownStep, kCancel}, 7, 10},
        MenuCase{"ConfirmAndCancelTogetherCancel",
                 kGameItems,
                 0,
                 7,
                 {kDownStep, MenuStep{{}, {1, 4}}},
                 7,
                 10},
        MenuCase{"ButtonOneConfirms", kGameItems, 0, 7, {kDownStep, MenuStep{{}, {1}}}, 1, 10},
        MenuCase{"EndAtEntryThreeLeavesTwoItems",
                 {"Move", "Stock", "end", "Equipment", "Status"},
                 0,
                 0,
                 {kUpStep, kConfirm},
                 1,
                 2},
        MenuCase{"EndAtEntryTwoIsNotLookedFor",
                 {"Move", "end", "Magic", "Equipment", "Status", "Rod", "Options", "Files", "Map",
                  "Quit", "end"},
                 0,
                 0,
                 {kUpStep, kConfirm},
                 9,
                 10}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tour
