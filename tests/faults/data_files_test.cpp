// Data files removed or cut short while the program runs, between two games: the town data
// and the fonts end the program with the report naming the file, a missing picture leaves its
// screen on black and the program goes on.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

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

constexpr long kRemoved = -1;
// Replaced by a named pipe with no writer; on Windows, which has no such file, by a folder,
// which the program refuses as it does a pipe.
constexpr long kPipe = -2;

struct FileFault {
  std::string name;
  std::string file;
  long keptBytes;  // or kRemoved, kPipe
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
    if (fault.keptBytes == kRemoved) {
      std::filesystem::remove(path);
    } else if (fault.keptBytes == kPipe) {
      std::filesystem::remove(path);
#ifdef _WIN32
      ASSERT_TRUE(std::filesystem::create_directory(path));
#else
      ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
#endif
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
        FileFault{"HeroFileRemoved", "tavrin.Spr", kRemoved, 2,
                  "Runtime error 002 at LoadTownData (tavrin.Spr).", 2, kOverlay + kTextPanel},
        // Only regular files are data files: a pipe is refused at once, as a folder is.
        FileFault{"HeroFileAPipe", "tavrin.Spr", kPipe, 5,
                  "Runtime error 005 at LoadTownData (tavrin.Spr).", 2, kOverlay + kTextPanel},
        FileFault{"SmallFontAPipe", "CL7X9.Fnt", kPipe, 5,
                  "Runtime error 005 at LoadFont7x9 (CL7X9.Fnt).", 1, 95 * 7 * 9},
        FileFault{"MapRemoved", "newtown.map", kRemoved, 2,
                  "Runtime error 002 at LoadTownData (newtown.map).", 2 + kHeroPictures + 1,
                  kOverlay + kTextPanel + kHeroPictures* kPicture + kMap},
        FileFault{"TileSetCutShort", "destown.set", 100 * 400 + 7, 100,
                  "Runtime error 100 at LoadTownData (destown.set).",
                  2 + kHeroPictures + 1 + kTiles,
                  kOverlay + kTextPanel + kHeroPictures* kPicture + kMap + kTiles* kPicture},
        // The slot menu is the next to load the small font; its bank is taken before the read.
        FileFault{"SmallFontCutShort", "CL7X9.Fnt", 5984, 100,
                  "Runtime error 100 at LoadFont7x9 (CL7X9.Fnt).", 1, 95 * 7 * 9},
        FileFault{"LargeFontRemovedIsMissedOnlyByTheNextMainMenu", "BW26X22.Fnt", kRemoved, 2,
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

#ifndef _WIN32
// A working folder that can be searched but not listed (write and search only for its owner,
// search only for others; run as someone else when run by root, who may list any folder):
// every data file is found by its exact name, and the whole way into a walk runs.
TEST_F(FaultRun, AFolderThatCannotBeListedStillGivesItsFilesByTheirExactNames) {
  constexpr uid_t kNobody = 65534;
  UseScript(std::string(kToTheMainMenu) + std::string(kIntoTheWalk) + "wait 4 s\nquit\n");
  for (const auto& file : std::filesystem::directory_iterator(directory.Path())) {
    std::filesystem::permissions(file.path(), std::filesystem::perms(0644));
  }
  ASSERT_EQ(chmod(directory.Path().c_str(), 0311), 0);
  const pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && seteuid(kNobody) != 0) _exit(126);
    _exit(RunTourScripted() == 0 && LastConsoleLine() == "Init mode 13h" ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  chmod(directory.Path().c_str(), 0755);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the program did not reach the walk";
}
#endif

}  // namespace
}  // namespace tour
