// Stick A pulled out of the game port while the program runs: the stick is marked absent
// after the one poll that waits for it in vain, and the program goes on with the keyboard
// alone, taking nothing of the absent stick for a push.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "faults/fault_run.h"
#include "game/town_walk.h"
#include "game/walk_state.h"
#include "input/input_queries.h"
#include "input/joystick.h"
#include "screens/screen_fixtures.h"

namespace tour {
namespace {

using namespace testing;

// A stick at rest in the middle, calibrated at start-up to the corners (100, 100) and
// (1000, 1000): bounds 150 and 950 on both axes. Then Enter on the presents screen.
constexpr std::string_view kCalibrated = R"(
stick 550 550
wait 200 ms
stick 100 100
button 1 down
wait 100 ms
button 1 up
stick 1000 1000
button 2 down
wait 100 ms
button 2 up
stick 550 550
wait 1500 ms
tap Enter
wait 1500 ms
)";

class StickUnplugged : public FaultRun {
 protected:
  // What the program knows of the stick at a mark.
  void LookAtStick(const std::string& mark, int& present) {
    AtMark(mark, [&present](machine::Machine&) { present = StickA.Present; });
  }
};

TEST_F(StickUnplugged, MidWalkTheHeroStopsAndTheKeyboardStillMovesHim) {
  UseScript(std::string(kCalibrated) + std::string(kIntoTheWalk) + R"(
wait 3 s
snap walking
stick 1100 550
wait 1 s
snap pushed
stick off
wait 100 ms
snap unplugged
wait 2 s
snap still
tap Left
wait 1 s
snap after_left
tap Esc
wait 1500 ms
tap Up
wait 500 ms
tap Enter
wait 2 s
)");
  std::vector<int> columns, rows;
  for (const char* mark : {"walking", "pushed", "unplugged", "still", "after_left"}) {
    AtMark(mark, [&](machine::Machine&) {
      columns.push_back(HeroX);
      rows.push_back(HeroY);
    });
  }
  int presentWhenPushed = -1, presentWhenUnplugged = -1;
  LookAtStick("pushed", presentWhenPushed);
  LookAtStick("unplugged", presentWhenUnplugged);
  // From just after the unplugging, the hero finishes the step he is in and stands.
  std::vector<int> standing;
  for (int ms = 400; ms <= 2000; ms += 400) {
    host.At(Mark("unplugged") + ms * machine::kMillisecond,
            [&](machine::Machine&) { standing.push_back(HeroX * 1000 + HeroY); });
  }
  EXPECT_EQ(RunTourScripted(), 0);
  EXPECT_EQ(LastConsoleLine(), "That was fun!");
  ASSERT_EQ(columns.size(), 5u);
  EXPECT_EQ(columns[0], kStartColumn);
  EXPECT_GT(columns[1], kStartColumn) << "the stick walked him right";
  EXPECT_EQ(presentWhenPushed, 1);
  EXPECT_EQ(presentWhenUnplugged, 0) << "one poll in vain marks the stick absent";
  EXPECT_EQ(standing, std::vector<int>(standing.size(), standing.front())) << "no walking alone";
  EXPECT_EQ(columns[3] * 1000 + rows[3], standing.front());
  EXPECT_EQ(columns[4], columns[3] - 1) << "the keyboard moves him";
  EXPECT_EQ(rows[4], rows[3]);
  ExpectExitChainRan();
}

TEST_F(StickUnplugged, MidMenuTheSelectionStaysAndTheKeyboardMovesIt) {
  UseScript(std::string(kCalibrated) + R"(
stick off
wait 100 ms
snap unplugged
wait 2 s
snap still
tap Down
wait 500 ms
snap moved
tap Down
wait 500 ms
tap Enter
wait 2 s
)");
  std::vector<std::vector<int>> lit;
  for (const char* mark : {"unplugged", "still", "moved"}) {
    AtMark(mark, [&](machine::Machine& m) { lit.push_back(LitItems(m, 3)); });
  }
  int present = -1;
  LookAtStick("unplugged", present);
  EXPECT_EQ(RunTourScripted(), 0);
  EXPECT_EQ(present, 0);
  EXPECT_EQ(lit, (std::vector<std::vector<int>>{{0}, {0}, {1}}));
  EXPECT_EQ(LastConsoleLine(), "That was fun!") << "Down twice and Enter chose Quit";
  ExpectExitChainRan();
}

}  // namespace
}  // namespace tour
