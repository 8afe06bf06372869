// Data files removed or cut short while the program runs, between two games: the town data
// and the fonts end the program with the report naming the file, a missing picture leaves its
// screen on black and the program goes on.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "faults/fault_run.h"
#include "support/teletype_cells.h"

namespace tour {
namespace {

using namespace testing;

// Two games, then Quit. `between_games` is the second main menu, waiting for the player.
std::string TwoGames() {
  const std::string gameAndBack = std::string(kIntoTheWalk) + "wait 3 s\ntap Esc\nwait 1500 ms\n";
  std::string script(kToTheMainMenu);
  script += gameAndBack;
  script += "snap between_games\n";
  script += gameAndBack;
  script += "snap after_second_game\ntap Up\nwait 500 ms\ntap Enter\nwait 2 s\n";
  return script;
}

constexpr std::size_t kOverlay = 35200, kTextPanel = 18600, kPicture = 400, kMap = 64800;
constexpr std::size_t kHeroPictures = 12, kTiles = 256;

struct FileFault {
  std::string name;
  std::string file;
  long keptBytes;  // -1: removed
  int status;
  std::string report;
  // What the game had loaded when it stopped, left for the system to free.
  std::size_t blocksLeft;
  std::size_t bytesLeft;
  friend void PrintTo(const FileFault& fault, std::ostream* out) { *out << fault.name; }
};

class DataFileGone : public FaultRun, public ::testing::WithParamInterface<FileFault> {};

TEST_P(DataFileGone, BeforeTheSecondGameEndsWithTheReportNamingTheFile) {
  const FileFault& fault = GetParam();
  UseScript(TwoGames());
  const std::filesystem::path path = directory.Path() / fault.file;
  AtMark("between_games", [&](machine::Machine&) {
    if (fault.keptBytes < 0) {
      std::filesystem::remove(path);
    } else {
      std::filesystem::resize_file(path, static_cast<std::uintmax_t>(fault.keptBytes));
    }
  });
  EXPECT_EQ(RunTourScripted(), fault.status);
  EXPECT_EQ(LastConsoleLine(), fault.report);
  // The report is drawn over the last picture, from the top left: the mode 13h set homed the
  // cursor and nothing was written since.
  EXPECT_EQ(pc.vga().Mode(), 0x13);
  EXPECT_EQ(TeletypeRow(pc.vga().Memory(), 0).substr(0, 17), fault.report.substr(0, 17));
  EXPECT_LT(endTime, Mark("after_second_game")) << "ended in the second game";
  ExpectExitChainRan(fault.blocksLeft, fault.bytesLeft);
}

INSTANTIATE_TEST_SUITE_P(
    BetweenGames, DataFileGone,
    ::testing::Values(
        FileFault{"HeroFileRemoved", "tavrin.Spr", -1, 2,
                  "Runtime error 002 at LoadTownData (tavrin.Spr).", 2, kOverlay + kTextPanel},
        FileFault{"MapRemoved", "newtown.map", -1, 2,
                  "Runtime error 002 at LoadTownData (newtown.map).", 2 + kHeroPictures + 1,
                  kOverlay + kTextPanel + kHeroPictures* kPicture + kMap},
        FileFault{"TileSetCutShort", "destown.set", 100 * 400 + 7, 100,
                  "Runtime error 100 at LoadTownData (destown.set).",
                  2 + kHeroPictures + 1 + kTiles,
                  kOverlay + kTextPanel + kHeroPictures* kPicture + kMap + kTiles* kPicture},
        // The slot menu is the next to load the small font; its bank is taken before the read.
        FileFault{"SmallFontCutShort", "CL7X9.Fnt", 5984, 100,
                  "Runtime error 100 at LoadFont7x9 (CL7X9.Fnt).", 1, 95 * 7 * 9},
        FileFault{"LargeFontRemovedIsMissedOnlyByTheNextMainMenu", "BW26X22.Fnt", -1, 2,
                  "Runtime error 002 at LoadFont26x22 (BW26X22.Fnt).", 1, 95 * 26 * 22}),
    [](const auto& info) { return info.param.name; });

// The main menu's picture gone before the second game: that menu and the next one show on
// black, and the player gets through the second game and out as usual.
TEST_F(FaultRun, MainMenuPictureRemovedBetweenGamesLeavesTheMenuOnBlack) {
  UseScript(TwoGames());
  const auto picturePixels = [](const machine::Machine& m) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < 64000; ++i) count += m.vga().Memory()[i] != 0;
    return count;
  };
  std::size_t before = 0, after = 0;
  AtMark("between_games", [&](machine::Machine& m) {
    before = picturePixels(m);
    std::filesystem::remove(directory.Path() / "icebk.Btm");
  });
  AtMark("after_second_game", [&](machine::Machine& m) { after = picturePixels(m); });
  EXPECT_EQ(RunTourScripted(), 0);
  EXPECT_EQ(LastConsoleLine(), "That was fun!");
  EXPECT_GT(before, 32000u) << "the picture filled the first menus";
  EXPECT_LT(after, 6400u) << "only the title and the items are drawn";
  EXPECT_GT(after, 0u);
  ExpectExitChainRan();
}

}  // namespace
}  // namespace tour
