/*
 * Checks that loading a town puts the bytes of its data files into the right memory blocks, that
 * freeing gives the blocks back, and that a missing or short file ends the program with a set
 * status. The tests prepare files from patterned bytes, run the loader inside a started program
 * and compare its globals, the memory ledger, the colours and the console. Loaded contents are
 * compared inside the callback, before FreeTownData releases them, while ledger totals copied
 * there are judged after the run. WriteTownFiles writes the complete set, so it comes before the
 * run and before a single file is spoilt.
 */
#include "game/town_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "graphics/panels.h"
#include "graphics/picture_fixtures.h"
#include "platform/services/memory.h"
#include "text/fonts.h"
#include "town_fixture.h"
#include "video/display.h"

namespace tour {
namespace {

using testing::PatternBytes;

constexpr std::uint32_t kHeroSeed = 11;
constexpr std::uint32_t kMapSeed = 12;
constexpr std::uint32_t kTileSeed = 13;

class TownData : public testing::TownTest {
 protected:
  // TownTest has already filled these with one colour per picture. Patterns replace them, because
  // a uniform picture could not show bytes read from a shifted offset.
  TownData() {
    hero = PatternBytes(12 * 400, kHeroSeed);
    map = PatternBytes(64800, kMapSeed);
    tiles = PatternBytes(256 * 400, kTileSeed);
  }

  // Every colour bright, so that a fade to black shows.
  static void LightAllColours() {
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and never end the
    // loop.
    for (int i = 0; i < 256; ++i) SetPaletteEntry(static_cast<std::uint8_t>(i), 63, 63, 63);
  }

  bool DacBlack() const {
    return std::all_of(pc.vga().Colours().begin(), pc.vga().Colours().end(),
                       [](const machine::Rgb6& c) { return c == machine::Rgb6{}; });
  }

  std::string LastConsoleLine() const {
    const auto lines = ConsoleLines();
    return lines.empty() ? "" : lines.back();
  }
};

TEST_F(TownData, LoadsEveryFileIntoItsBlocksAndFreesThemAll) {
  WriteTownFiles();
  BlockLedger loaded{};
  BlockLedger before{};
  BlockLedger after{};
  bool black = false;
  ASSERT_EQ(RunAfterStartUp([&] {
              LightAllColours();
              // Taken after start-up, so blocks the program already holds drop out of the
              // differences below.
              before = Ledger();
              LoadTownData();
              loaded = Ledger();
              black = DacBlack();
              for (std::size_t facing = 0; facing < 4; ++facing) {
                for (std::size_t phase = 0; phase < 3; ++phase) {
                  // The file has three records per facing, the table four slots: facing 2, phase 1
                  // is record 7 in the file but slot 9 in HeroFrames.
                  const std::uint8_t* record = hero.data() + 400 * (3 * facing + phase);
                  EXPECT_TRUE(std::equal(record, record + 400, HeroFrames[4 * facing + phase]))
                      << "facing " << facing << " phase " << phase;
                }
                // The fourth slot holds the same pointer as the second, not a copy, so the block
                // behind both must be released only once.
                EXPECT_EQ(HeroFrames[4 * facing + 3], HeroFrames[4 * facing + 1]);
              }
              EXPECT_TRUE(std::equal(map.begin(), map.end(), TownMap));
              for (std::size_t t = 0; t < 256; ++t) {
                EXPECT_TRUE(std::equal(tiles.begin() + static_cast<std::ptrdiff_t>(400 * t),
                                       tiles.begin() + static_cast<std::ptrdiff_t>(400 * t + 400),
                                       TileSet[t]))
                    << "tile " << t;
              }
              EXPECT_NE(Font7x9, nullptr);
              EXPECT_NE(MenuItemTable, nullptr);
              FreeTownData();
              after = Ledger();
            }),
            0)
      << LastConsoleLine();  // a double release would end with 204
  EXPECT_TRUE(black) << "the screen fades out first";
  // Twelve hero images, the map, 256 tiles and two single blocks. The 16 hero slots count as 12
  // because four of them share a block.
  EXPECT_EQ(loaded.liveBlocks - before.liveBlocks, 12u + 1 + 256 + 1 + 1);
  EXPECT_EQ(loaded.liveBytes - before.liveBytes, 12u * 400 + 64800 + 256 * 400 + 5985 + 132);
  EXPECT_EQ(after.liveBlocks, before.liveBlocks);
  EXPECT_EQ(after.liveBytes, before.liveBytes);
}

// Bytes beyond what is read are ignored: the first 12 hero records and 64800 map bytes.
TEST_F(TownData, LongerFilesLoadLikeExactOnes) {
  const std::vector<std::uint8_t> heroExact = hero;
  const std::vector<std::uint8_t> mapExact = map;
  // The surplus is filled with 77, and the copies above keep the expected bytes. Resizing must
  // come before WriteTownFiles, which writes the vectors as they stand.
  hero.resize(14 * 400, 77);
  map.resize(64800 + 400, 77);
  tiles.resize(260 * 400, 77);
  WriteTownFiles();
  ASSERT_EQ(RunAfterStartUp([&] {
              LoadTownData();
              // Slot 14 is facing 3, phase 2, so record 3 * 3 + 2 = 11, the last one that is read.
              EXPECT_TRUE(std::equal(heroExact.end() - 400, heroExact.end(), HeroFrames[14]));
              EXPECT_TRUE(std::equal(mapExact.begin(), mapExact.end(), TownMap));
              EXPECT_EQ(TileSet[255][399], tiles[256 * 400 - 1]);
              FreeTownData();
            }),
            0);
}

struct BadFile {
  friend void PrintTo(const BadFile& f, std::ostream* out) { *out << f.name; }
  const char* name;
  long bytes;  // -1: missing
  int status;
};

class BadTownFiles : public TownData, public ::testing::WithParamInterface<BadFile> {};

// Each load is checked: the game ends at once, after the fade, naming the file.
TEST_P(BadTownFiles, EndTheProgramWithTheFileNamed) {
  const BadFile bad = GetParam();
  WriteTownFiles();
  // A missing file has bytes = -1, which would turn into a huge size if cast, so it gets an empty
  // vector.
  std::vector<std::uint8_t> bytes(bad.bytes < 0 ? 0 : static_cast<std::size_t>(bad.bytes), 5);
  if (bad.bytes < 0) {
    std::filesystem::remove(directory.Path() / bad.name);
  } else {
    directory.WriteFile(bad.name, bytes);
  }
  // Stays false when the program ends inside LoadTownData, since the line that sets it is then not
  // reached.
  bool returned = false;
  const int status = RunAfterStartUp([&] {
    LightAllColours();
    LoadTownData();
    returned = true;
  });
  EXPECT_EQ(status, bad.status);
  EXPECT_FALSE(returned);
  EXPECT_TRUE(DacBlack());
  char expected[80];
  // The status is padded to three digits, so a missing map gives "Runtime error 002 at
  // LoadTownData (newtown.map)."
  std::snprintf(expected, sizeof expected, "Runtime error %03d at LoadTownData (%s).", bad.status,
                bad.name);
  EXPECT_EQ(LastConsoleLine(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Town, BadTownFiles,
    ::testing::Values(BadFile{"tavrin.Spr", 11 * 400, 100},
                      BadFile{"tavrin.Spr", 12 * 400 - 1, 100}, BadFile{"tavrin.Spr", -1, 2},
                      BadFile{"newtown.map", 64799, 100}, BadFile{"newtown.map", -1, 2},
                      BadFile{"destown.set", 255 * 400, 100}, BadFile{"destown.set", -1, 2}),
    [](const auto& info) {
      // Test names may not contain a dot, so the extension is cut off. The byte count keeps the
      // two short hero files apart: tavrinShort4400 and tavrinShort4799.
      std::string name = info.param.name;
      name = name.substr(0, name.find('.'));
      return name + (info.param.bytes < 0 ? "Missing" : "Short" + std::to_string(info.param.bytes));
    });

// The name serves as the test's suffix and the file is what gets spoilt. A missing panel ends with
// 103, unlike a missing town file, which ends with 2.
struct BadPanel {
  friend void PrintTo(const BadPanel& p, std::ostream* out) { *out << p.name; }
  const char* name;
  const char* file;
  bool missing;
  int status;
};

class BadPanels : public TownData, public ::testing::WithParamInterface<BadPanel> {};

// The panels load untested; the town data's first check ends the game with what they left.
TEST_P(BadPanels, EndTheGameAfterTheFadeBeforeAnythingIsDrawn) {
  const BadPanel bad = GetParam();
  WriteTownFiles();
  if (bad.missing) {
    std::filesystem::remove(directory.Path() / bad.file);
  } else {
    // 100 bytes is far below the 35200 and 18600 that the fixture writes for the two panels.
    directory.WriteFile(bad.file, std::vector<std::uint8_t>(100, 9));
  }
  bool returned = false;
  const int status = RunAfterStartUp([&] {
    LightAllColours();
    PlayTown();
    returned = true;
  });
  EXPECT_EQ(status, bad.status);
  EXPECT_FALSE(returned);
  EXPECT_TRUE(DacBlack());
  // The 64000 bytes are the 320 × 200 picture. They are checked as well as the colours, since a
  // black palette alone would hide anything drawn.
  const auto& shown = pc.vga().Memory();
  EXPECT_TRUE(
      std::all_of(shown.begin(), shown.begin() + 64000, [](std::uint8_t b) { return b == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Town, BadPanels,
                         ::testing::Values(BadPanel{"OverlayMissing", "OverLay.Grd", true, 103},
                                           BadPanel{"OverlayShort", "OverLay.Grd", false, 100},
                                           BadPanel{"TextPanelMissing", "PopTxtBk.Grd", true, 103},
                                           BadPanel{"TextPanelShort", "PopTxtBk.Grd", false, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tour
