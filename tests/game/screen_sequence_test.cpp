/*
 * Runs the whole program under scripted keys and checks the order of its screens, its console
 * lines and the state it leaves the machine in. Keys, samplers and snapshot checks are queued on
 * the host by time before the run starts; they look at the screen and the program's globals as
 * they fire. The short paths use one-colour pictures and blank fonts, so a single pixel tells
 * which screen is up. The long path plays a script file over a data pack and checks at the
 * script's named snapshots.
 */
#include "game/screen_sequence.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game/start_up.h"
#include "game/town_data.h"
#include "game/town_walk.h"
#include "game/walk_state.h"
#include "graphics/panels.h"
#include "platform/host/script/script.h"
#include "platform/machine/bios.h"
#include "platform/services/memory.h"
#include "runner.h"
#include "screens/screen_fixtures.h"
#include "support/front_end_script.h"
#include "support/teletype_cells.h"
#include "timing/timer.h"
#include "video/display.h"

namespace tour {
namespace {

using namespace testing;

// Holds for a run at walking speed 2, which is what the RunTour calls below pass.
const std::vector<std::string> kBanner = {
    "",
    "The Legend of Serovan pre-alpha   by: Korvath Soft",
    "",
    "Global Walking Speed set to: 2",
    "Global Talking Speed set to: 30",
    "Init mode 13h",
};

std::vector<std::string> BannerAnd(const std::string& last) {
  std::vector<std::string> lines = kBanner;
  lines.push_back(last);
  return lines;
}

class ScreenSequence : public ScreenTest {
 protected:
  void ExpectMachinePutBack() {
    // Vector 8 belongs to the timer and 9 to the keyboard; a divisor of 65536 is the standard rate
    // of about 18.2 ticks a second.
    EXPECT_EQ(machine::GetInterruptVector(8), &machine::FirmwareTimerInterrupt);
    EXPECT_EQ(machine::GetInterruptVector(9), &machine::FirmwareKeyboardInterrupt);
    EXPECT_EQ(pc.pit().Divisor(), 65536u);
    EXPECT_EQ(Ledger().blocksLeftAtEnd, 0u) << "the program released its blocks itself";
  }

  // Every picture shown, in order, told apart by the pixel each one fills the screen with
  // (the fonts are blank, so nothing covers it).
  void WatchPictures() {
    const char* const names[] = {"pelkfin0.Btm", "icebk.Btm",   "Oxlit.Btm",    "grid.Btm",
                                 "wrpbk2.Btm",   "oasis01.btm", "tavrstat.btm", "map.btm"};
    // Pixels count up from 1 in the order of the names, so icebk.Btm is 2 and wrpbk2.Btm is 5, and
    // 0 stays free to mean a blank screen. kPresents, kMainMenu and kSlotMenu depend on this
    // order.
    std::uint8_t pixel = 1;
    for (const char* name : names) WriteImage(directory, name, pixel++);
    Every(host, 0, 5 * kMillisecond, [this](machine::Machine& m) {
      const std::uint8_t shown = ShownPixel(m, 2, 198);
      // A picture is noted only when it differs from the last one noted, so a screen sampled many
      // times counts once, and a blank gap before the same picture returns adds nothing.
      if (shown != 0 && (pictures.empty() || pictures.back() != shown)) pictures.push_back(shown);
      // The flag stays set once raised, because a game's blocks may be gone again by the end of
      // the run.
      if (Overlay != nullptr || TextPanel != nullptr || TownMap != nullptr) loadedAGame = true;
      return true;
    });
  }

  std::vector<int> pictures;
  bool loadedAGame = false;
};

constexpr int kPresents = 1, kMainMenu = 2, kSlotMenu = 5;

TEST_F(ScreenSequence, EmptyDataFolderEndsAtTheFirstFontWithError2AndPutsTheMachineBack) {
  EXPECT_EQ(RunTour(2), 2);
  EXPECT_EQ(ConsoleLines(), BannerAnd("Runtime error 002 at LoadFont7x8 (CL7X8.Fnt)."));
  // The report stays on the mode 13h screen: 45 characters, wrapped after 40.
  EXPECT_EQ(pc.vga().Mode(), 0x13);
  EXPECT_EQ(TeletypeRow(pc.vga().Memory(), 0).substr(0, 18), "Runtime error 002 ");
  // Forty characters fill row 0, the other five go to row 1, and the end of line moves the cursor
  // to the start of row 2.
  EXPECT_EQ(pc.vga().CursorRow(), 2) << "the report's line and its end of line";
  EXPECT_EQ(pc.vga().CursorColumn(), 0);
  EXPECT_EQ(machine::GetInterruptVector(8), &machine::FirmwareTimerInterrupt);
  EXPECT_EQ(machine::GetInterruptVector(9), &machine::FirmwareKeyboardInterrupt);
  EXPECT_EQ(pc.pit().Divisor(), 65536u);
}

struct PathCase {
  std::string name;
  std::vector<std::uint8_t> keys;  // after the presents screen
  std::vector<int> pictures;
  bool loadedAGame = false;
};

void PrintTo(const PathCase& c, std::ostream* out) {
  *out << c.name;
}

class ShortPaths : public ScreenSequence, public ::testing::WithParamInterface<PathCase> {};

TEST_P(ShortPaths, ShowOnlyTheirScreensAndLoadNothingOfAGame) {
  WriteBlankFonts(directory);
  WatchPictures();
  Tap(2 * machine::kSecond, kCodeEnter);
  Taps(3 * machine::kSecond, 800 * kMillisecond, GetParam().keys);
  EXPECT_EQ(RunTour(2), 0);
  EXPECT_EQ(ConsoleLines(), BannerAnd("That was fun!"));
  EXPECT_EQ(pictures, GetParam().pictures);
  EXPECT_FALSE(loadedAGame);
  ExpectMachinePutBack();
}

constexpr std::uint8_t U = kCodeUp, D = kCodeDown, E = kCodeEnter, X = kCodeEsc;

// The slot menu opens with item 4 lit, so one Down reaches item 5, the way out. In the main menu
// one Up wraps from the first item to Quit, the last of three.
INSTANTIATE_TEST_SUITE_P(
    Keys, ShortPaths,
    ::testing::Values(
        PathCase{"CancelOnTheFirstMainMenu", {X}, {kPresents, kMainMenu}},
        PathCase{"QuitOnTheFirstMainMenu", {U, E}, {kPresents, kMainMenu}},
        PathCase{
            "ExitMenuInTheSlotMenu", {E, D, E, U, E}, {kPresents, kMainMenu, kSlotMenu, kMainMenu}},
        PathCase{"CancelInTheSlotMenu", {E, X, X}, {kPresents, kMainMenu, kSlotMenu, kMainMenu}}),
    [](const auto& info) { return info.param.name; });

std::string ReadText(const std::filesystem::path& path) {
  // Binary mode keeps the bytes and the size unchanged. A file that cannot be opened reads as an
  // empty string.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The whole path of tests/scripts/whole_path.txt over the generated data pack: both ways
// into a game, the credits between them, and what each screen leaves loaded.
class WholePath : public ScreenSequence {
 protected:
  void SetUp() override {
    for (const auto& file : std::filesystem::directory_iterator(TOUR_DATA_DIR)) {
      std::filesystem::copy_file(file.path(), directory.Path() / file.path().filename());
    }
    const tourrun::ScriptParse parse =
        tourrun::ParseScript(ReadText(std::filesystem::path(TOUR_SCRIPTS_DIR) / "whole_path.txt"));
    ASSERT_FALSE(parse.error.has_value()) << parse.error->message;
    commands = parse.commands;
  }

  // Runs `look` when the script takes the snapshot `name`.
  void AtSnap(const std::string& name, std::function<void(machine::Machine&)> look) {
    // The first snapshot of that name is used, and the look is queued for the time of its script
    // command, so this has to be called before RunScripted.
    for (const tourrun::Command& command : commands) {
      const auto* snap = std::get_if<tourrun::SnapCommand>(&command.action);
      if (snap != nullptr && snap->name == name) {
        host.At(command.time, std::move(look));
        return;
      }
    }
    ADD_FAILURE() << "no snapshot " << name;
  }

  void ExpectLit(const std::string& snap, int count, int item) {
    // The lambda runs after this function has returned, so it copies its arguments. The null
    // pointers say that no game data is held while a menu is up.
    AtSnap(snap, [=](machine::Machine& m) {
      EXPECT_EQ(LitItems(m, count), std::vector<int>{item}) << snap;
      EXPECT_EQ(Overlay, nullptr) << snap;
      EXPECT_EQ(TextPanel, nullptr) << snap;
      EXPECT_EQ(TownMap, nullptr) << snap;
    });
  }

  void ExpectWalkAtTheStart(const std::string& snap) {
    AtSnap(snap, [=](machine::Machine&) {
      EXPECT_EQ(HeroX, kStartColumn) << snap;
      EXPECT_EQ(HeroY, kStartRow) << snap;
      EXPECT_NE(Overlay, nullptr) << snap;
      EXPECT_NE(TextPanel, nullptr) << snap;
      EXPECT_NE(TownMap, nullptr) << snap;
    });
  }

  std::vector<tourrun::Command> commands;
};

TEST_F(WholePath, FromTheBannerThroughTwoGamesAndTheCreditsToTheFarewell) {
  ExpectLit("main_menu", 3, 0);
  ExpectLit("slot_menu", 6, 4);
  ExpectWalkAtTheStart("walk_new_game");
  AtSnap("walk_one_step", [](machine::Machine&) {
    EXPECT_EQ(HeroX, kStartColumn + 1);
    EXPECT_EQ(HeroY, kStartRow);
  });
  ExpectLit("main_menu_after_game", 3, 0);
  ExpectLit("main_menu_after_credits", 3, 1);
  ExpectLit("slot_menu_first_slot", 6, 0);
  ExpectWalkAtTheStart("walk_empty_slot");
  ExpectLit("main_menu_quit", 3, 2);

  const std::filesystem::path shots = directory.Path() / "shots";
  std::filesystem::create_directory(shots);
  tourrun::RunSettings settings;
  settings.snapDir = shots;
  std::ostringstream messages;
  const int status = tourrun::RunScripted(
      host, commands, settings, [] { return RunTour(2); }, messages);
  EXPECT_EQ(status, 0) << messages.str();
  EXPECT_EQ(ConsoleLines(), BannerAnd("That was fun!"));
  ExpectMachinePutBack();
  // The slot's walk starts without the introduction, 3 s after the choice, in the same
  // view as the new game's.
  EXPECT_EQ(ReadText(shots / "walk_empty_slot.scr"), ReadText(shots / "walk_new_game.scr"));
  // Two missing files would both read as empty and compare equal; the size check rules that out.
  EXPECT_EQ(ReadText(shots / "walk_new_game.scr").size(), kScreenBytes);
}

}  // namespace
}  // namespace tour
