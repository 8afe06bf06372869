// A second stick in the game port: the program reads stick B with stick A but plays with stick
// A alone, so stick B's axes move nothing, and its two buttons count only as stick A's third
// and fourth (any button; the fourth cancels), and only while stick A is plugged in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "faults/fault_run.h"
#include "input/input_queries.h"
#include "input/joystick.h"
#include "screens/screen_fixtures.h"

namespace tour {
namespace {

using namespace testing;

// True when every palette entry is zero. Pixels may be in video memory while nothing can be seen,
// so the test asks this to know that a screen is really showing.
bool DacIsBlack(const machine::Machine& m) {
  for (const machine::Rgb6& colour : m.vga().Colours()) {
    if (colour != machine::Rgb6{0, 0, 0}) return false;
  }
  return true;
}

// Stick B's buttons are pressed at each stage where stick A's would act: both calibration prompts,
// the presents screen and the menu. Each snap comes while the button is held or after there was
// time to react.
TEST_F(FaultRun, StickBsButtonsAndAxesThroughCalibrationAndTheMainMenu) {
  // Stick B sits in a corner the whole time; only stick A's own buttons take the calibration
  // steps and only stick A's counts make the bounds.
  UseScript(R"(
stick 550 550
stick2 0 0
wait 200 ms
stick 100 100
button 3 down
wait 100 ms
snap first_prompt_b_held
button 3 up
button 1 down
wait 100 ms
button 1 up
stick 1000 1000
stick2 1100 1100
button 4 down
wait 100 ms
snap second_prompt_b_held
button 4 up
button 2 down
wait 100 ms
button 2 up
stick 550 550
wait 2500 ms
snap presents_b_pushed
button 3 down
wait 100 ms
button 3 up
wait 1500 ms
snap menu
stick2 550 1100
wait 1 s
snap menu_b_down
tap Down
wait 300 ms
snap menu_moved
button 3 down
wait 100 ms
button 3 up
wait 300 ms
snap menu_b1_pressed
button 4 down
wait 100 ms
button 4 up
wait 2 s
)");
  std::size_t linesFirst = 0, linesSecond = 0;
  // AtMark looks up times that UseScript has stored and books the action for the run, so these
  // calls stand after the one and before RunTourScripted.
  AtMark("first_prompt_b_held", [&](machine::Machine&) { linesFirst = ConsoleLines().size(); });
  AtMark("second_prompt_b_held", [&](machine::Machine&) { linesSecond = ConsoleLines().size(); });
  // Not a value the check accepts, so a mark that never fires fails the test.
  int bPresent = -1;
  std::vector<int> counts;
  bool presentsShown = false;
  AtMark("presents_b_pushed", [&](machine::Machine& m) {
    bPresent = StickB.Present;
    counts = {StickA.X, StickA.Y, StickB.X, StickB.Y};
    // The picture is up, it is not blacked out and no menu item is lit, so the program is still on
    // the presents screen.
    presentsShown = m.vga().Mode() == 0x13 && !DacIsBlack(m) && LitItems(m, 3).empty();
  });
  std::vector<std::vector<int>> lit;
  for (const char* mark : {"menu", "menu_b_down", "menu_moved", "menu_b1_pressed"}) {
    AtMark(mark, [&](machine::Machine& m) { lit.push_back(LitItems(m, 3)); });
  }

  EXPECT_EQ(RunTourScripted(), 0);
  const std::vector<std::string> console = ConsoleLines();
  // Keeps the iterators below inside the vector.
  ASSERT_GE(console.size(), 12u);
  // Skips the five lines printed before the calibration starts.
  const std::vector<std::string> dialogue(console.begin() + 5, console.begin() + 12);
  EXPECT_EQ(dialogue, (std::vector<std::string>{
                          "Press [ESC] Key to skip joystick calibration.",
                          "",
                          "Press Button 1 (A) while holding joystick UP and LEFT",
                          ">150 150",
                          "Press Button 2 (B) while holding joystick DOWN and RIGHT",
                          ">950 950",
                          "Init mode 13h",
                      }));
  // Five start-up lines and three of the dialogue, up to the first prompt. Had button 3 been
  // accepted, the bounds and the second prompt would have followed.
  EXPECT_EQ(linesFirst, 8u) << "stick B's first button is not stick A's first";
  // Two more than before: ">150 150" and the second prompt. The bounds ">950 950" must not be
  // there yet.
  EXPECT_EQ(linesSecond, 10u) << "stick B's second button is not stick A's second";
  EXPECT_EQ(bPresent, 1) << "stick B is read with stick A";
  EXPECT_EQ(counts, (std::vector<int>{550, 550, 1100, 1100})) << "and kept apart from it";
  EXPECT_TRUE(presentsShown) << "stick B pushed to a corner is no input";
  // The only step, from item 0 to item 1, comes from the Down key.
  EXPECT_EQ(lit, (std::vector<std::vector<int>>{{0}, {0}, {1}, {1}}))
      << "stick B pushed down does not move the selection; its first button confirms nothing";
  EXPECT_EQ(LastConsoleLine(), "That was fun!") << "stick B's second button cancelled: Quit";
  ExpectExitChainRan();
}

// The script never plugs in stick A. Button 3 is pressed early, where a calibration would be, and
// button 4 in the menu, where it would cancel if stick A were there.
TEST_F(FaultRun, StickBAloneIsNoJoystickAndItsButtonsDoNothing) {
  UseScript(std::string(R"(
stick2 550 550
button 3 down
wait 100 ms
button 3 up
)") + std::string(kToTheMainMenu) +
            R"(
snap menu
button 4 down
wait 100 ms
button 4 up
wait 500 ms
snap after_b2
tap Esc
wait 2 s
)");
  std::vector<std::vector<int>> lit;
  std::vector<std::string> lastLines;
  for (const char* mark : {"menu", "after_b2"}) {
    AtMark(mark, [&](machine::Machine& m) {
      lit.push_back(LitItems(m, 3));
      lastLines.push_back(LastConsoleLine());
    });
  }
  EXPECT_EQ(RunTourScripted(), 0);
  const std::vector<std::string> console = ConsoleLines();
  ASSERT_GE(console.size(), 6u);
  EXPECT_EQ(console[5], "Init mode 13h") << "no calibration without stick A";
  EXPECT_EQ(lit, (std::vector<std::vector<int>>{{0}, {0}}));
  // The second entry is from after button 4 was released; the program is still in the menu, and
  // the later Esc is what ends it.
  EXPECT_EQ(lastLines[1], "Init mode 13h") << "stick B's buttons alone cancel nothing";
  EXPECT_EQ(LastConsoleLine(), "That was fun!");
  ExpectExitChainRan();
}

}  // namespace
}  // namespace tour
