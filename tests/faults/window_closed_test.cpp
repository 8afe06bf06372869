// The window closed in the middle of something that takes a while: a fade, the typing of a
// message, a panel sliding. The program ends at once through its exit chain with status 0;
// what a game had loaded is left for the system to free.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <ostream>
#include <string>

#include "faults/fault_run.h"
#include "game/town_walk.h"
#include "text/message_typing.h"

namespace tour {
namespace {

using namespace testing;

// From the start into a walk; the hero walks 3 s later.
const std::string kStartToWalk = std::string(kToTheMainMenu) + std::string(kIntoTheWalk);

enum class Watch : std::uint8_t { Colours, Screen };

struct QuitCase {
  std::string name;
  std::string script;  // up to the moment before the quit
  Watch watch;         // what is still changing in the last 30 ms before it
  std::size_t blocksLeft;
  std::size_t bytesLeft;
  friend void PrintTo(const QuitCase& c, std::ostream* out) { *out << c.name; }
};

constexpr std::size_t kFont7x8 = 95 * 7 * 8, kFont7x9 = 95 * 7 * 9;
// The overlay and text panel, hero pictures, map, tiles, the walk's font and menu item
// table, then the walk's message and door table.
constexpr std::size_t kGameBlocks = 2 + 12 + 1 + 256 + 1 + 1 + 2;
constexpr std::size_t kGameBytes = 35200 + 18600 + 12 * 400 + 64800 + 256 * 400 + kFont7x9 + 132 +
                                   sizeof(MessageBlock) + kDoorTableBytes;
constexpr std::size_t kBlankPanelRow = 100;  // held by a closing panel

std::string Then(std::string_view prefix, std::string_view rest) {
  return std::string(prefix) + std::string(rest);
}

class WindowClosed : public FaultRun, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(WindowClosed, InTheMiddleEndsAtOnceThroughTheExitChain) {
  const QuitCase& c = GetParam();
  UseScript(c.script + "\nsnap before\nwait 30 ms\nsnap at_quit\nquit\n");
  std::array<machine::Rgb6, 256> coloursBefore{}, coloursAtQuit{};
  machine::Vga::Window screenBefore{}, screenAtQuit{};
  AtMark("before", [&](machine::Machine& m) {
    coloursBefore = m.vga().Colours();
    screenBefore = m.vga().Memory();
  });
  AtMark("at_quit", [&](machine::Machine& m) {
    coloursAtQuit = m.vga().Colours();
    screenAtQuit = m.vga().Memory();
  });
  EXPECT_EQ(RunTourScripted(), 0);
  if (c.watch == Watch::Colours) {
    EXPECT_NE(coloursBefore, coloursAtQuit) << "a fade was under way";
  } else {
    EXPECT_NE(screenBefore, screenAtQuit) << "the screen was being drawn";
  }
  EXPECT_LT(endTime, Mark("at_quit") + 5 * machine::kMillisecond) << "ended at once";
  EXPECT_NE(LastConsoleLine(), "That was fun!") << "no farewell: the program did not go on";
  ExpectExitChainRan(c.blocksLeft, c.bytesLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, WindowClosed,
    ::testing::Values(
        // The presents screen fades in with its font loaded.
        QuitCase{"PresentsFadeIn", "wait 200 ms", Watch::Colours, 1, kFont7x8},
        // The town fades in with everything of the game loaded.
        QuitCase{"TownFadeIn", Then(kStartToWalk, "wait 700 ms"), Watch::Colours, kGameBlocks,
                 kGameBytes},
        // The tour's introduction types its first page into its text box.
        QuitCase{"IntroductionTyping",
                 Then(kToTheMainMenu, "tap Enter\nwait 1500 ms\ntap Enter\nwait 3 s"),
                 Watch::Screen, 3, kFont7x9 + 18600 + sizeof(MessageBlock)},
        // Enter in the walk types the talk message into the text box.
        QuitCase{"TalkMessageTyping", Then(kStartToWalk, "wait 3 s\ntap Enter\nwait 300 ms"),
                 Watch::Screen, kGameBlocks, kGameBytes},
        // The in-game menu first closes the walk's panel, then opens its own.
        QuitCase{"MenuPanelClosing", Then(kStartToWalk, "wait 3 s\ntap KpStar\nwait 100 ms"),
                 Watch::Screen, kGameBlocks + 1, kGameBytes + kBlankPanelRow},
        QuitCase{"MenuPanelOpening", Then(kStartToWalk, "wait 3 s\ntap KpStar\nwait 420 ms"),
                 Watch::Screen, kGameBlocks, kGameBytes},
        // Esc leaves the menu: its panel closes again.
        QuitCase{"MenuPanelClosingOnEsc",
                 Then(kStartToWalk, "wait 3 s\ntap KpStar\nwait 1500 ms\ntap Esc\nwait 100 ms"),
                 Watch::Screen, kGameBlocks + 1, kGameBytes + kBlankPanelRow}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tour
