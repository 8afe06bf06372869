/*
 * Checks which DAC entries the palette routines write, with what colours, and which they leave
 * alone. Where skipped entries matter, a test first paints the whole DAC one grey, so that an
 * entry nobody set still shows it. The routines are called inside a headless run, and the emulated
 * DAC is read back after it. One table of expected shades serves both the plain build and the
 * restore after a fade.
 */
#include "game/game_palette.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "support/headless_test.h"
#include "video/display.h"
#include "video/palette_effects.h"

namespace tour {
namespace {

using machine::Rgb6;

class GamePalette : public testing::HeadlessTest {
 protected:
  Rgb6 Entry(int index) const { return pc.vga().Colours()[static_cast<std::size_t>(index)]; }

  // Something other than black everywhere, so untouched entries can be told apart.
  static void FillDac(std::uint8_t value) {
    for (int i = 0; i < 256; ++i) {
      SetPaletteEntry(static_cast<std::uint8_t>(i), value, value, value);
    }
  }

  // Both ends count. The grey to expect is passed in: 33 where a routine wrote nothing, 0 where
  // black is wanted.
  void ExpectUntouched(int first, int last, std::uint8_t value) const {
    for (int i = first; i <= last; ++i) EXPECT_EQ(Entry(i), (Rgb6{value, value, value})) << i;
  }
};

struct Shade {
  int index;
  Rgb6 colour;
};

// The first and last entry of every range, and every entry of the two cycled ranges.
constexpr std::array<Shade, 52> kBuiltShades = {{
    {64, {17, 17, 17}},  {73, {53, 53, 53}},  {74, {0, 25, 0}},    {83, {9, 61, 9}},
    {84, {0, 0, 25}},    {93, {9, 9, 61}},    {94, {30, 15, 7}},   {103, {57, 33, 16}},
    {104, {30, 0, 0}},   {106, {36, 2, 2}},   {108, {42, 4, 4}},   {109, {7, 7, 10}},
    {110, {10, 10, 13}}, {111, {52, 52, 63}}, {112, {58, 58, 63}}, {113, {63, 63, 63}},
    {114, {15, 7, 2}},   {116, {27, 13, 6}},  {117, {23, 23, 35}}, {118, {28, 28, 41}},
    {119, {35, 35, 0}},  {123, {55, 59, 8}},  {124, {0, 35, 35}},  {128, {8, 55, 59}},
    {129, {10, 4, 10}},  {133, {34, 16, 38}}, {134, {8, 4, 4}},    {138, {20, 4, 4}},
    {139, {4, 8, 4}},    {143, {4, 20, 4}},   {144, {4, 4, 8}},    {148, {4, 4, 20}},
    {149, {11, 15, 30}}, {153, {31, 35, 50}}, {154, {5, 5, 5}},    {158, {13, 13, 13}},
    {159, {15, 7, 2}},   {163, {27, 15, 6}},  {164, {50, 46, 36}}, {168, {42, 26, 12}},
    {169, {0, 0, 0}},    {173, {8, 20, 16}},  {179, {46, 10, 10}}, {180, {51, 13, 12}},
    {181, {56, 16, 14}}, {182, {56, 16, 14}}, {183, {51, 13, 12}}, {184, {5, 5, 35}},
    {185, {7, 7, 40}},   {186, {9, 9, 45}},   {187, {7, 7, 40}},   {188, {5, 5, 35}},
}};

TEST_F(GamePalette, BuildSetsItsRangesAndLeavesTheRestAlone) {
  RunBare([&] {
    FillDac(33);
    BuildGamePalette();
  });
  for (const Shade& shade : kBuiltShades)
    EXPECT_EQ(Entry(shade.index), shade.colour) << shade.index;
  // These three stretches and the built ranges, 64 to 173 and 179 to 188, together make up all 256
  // entries.
  ExpectUntouched(0, 63, 33);
  ExpectUntouched(174, 178, 33);
  ExpectUntouched(189, 255, 33);
}

TEST_F(GamePalette, TownPaletteBlacksEverythingElseAndWrapsRedAbove63) {
  RunBare([&] {
    FillDac(33);
    SetTownPalette();
  });
  EXPECT_EQ(Entry(0), (Rgb6{0, 0, 0}));
  EXPECT_EQ(Entry(1), (Rgb6{13, 7, 1}));
  // Entry i of the ramp is (10 + 3i, 5 + 2i, i). Here red is 10 + 51 = 61; one entry further it no
  // longer fits in six bits.
  EXPECT_EQ(Entry(17), (Rgb6{61, 39, 17}));
  // Red 64 and 67 reach the DAC as 0 and 3.
  EXPECT_EQ(Entry(18), (Rgb6{0, 41, 18}));
  EXPECT_EQ(Entry(19), (Rgb6{3, 43, 19}));
  EXPECT_EQ(Entry(20), (Rgb6{40, 50, 60}));
  EXPECT_EQ(Entry(21), (Rgb6{32, 43, 52}));
  EXPECT_EQ(Entry(23), (Rgb6{16, 29, 36}));
  ExpectUntouched(24, 63, 0);
  ExpectUntouched(174, 178, 0);
  ExpectUntouched(189, 255, 0);
  EXPECT_EQ(Entry(64), (Rgb6{17, 17, 17}));
  EXPECT_EQ(Entry(188), (Rgb6{5, 5, 35}));
}

// The restore does not end in the same state as SetTownPalette. Entry 20 gets the plain ramp
// colour, red 10 + 60 = 70 less 64, and not (40, 50, 60); entries 21 to 23 are not written and
// stay as black as the fade left them.
TEST_F(GamePalette, RestoreAfterFadeLeavesTheWrappedTownShadeAndBlack21To23) {
  RunAfterStartUp([&] {
    SetTownPalette();
    FadeOutScreen(1);
    RestoreTownPalette();
  });
  // Entry 20 keeps the town ramp's (70, 45, 20), shown as (6, 45, 20).
  EXPECT_EQ(Entry(20), (Rgb6{6, 45, 20}));
  ExpectUntouched(21, 23, 0);
  EXPECT_EQ(Entry(18), (Rgb6{0, 41, 18}));
  EXPECT_EQ(Entry(1), (Rgb6{13, 7, 1}));
  for (const Shade& shade : kBuiltShades)
    EXPECT_EQ(Entry(shade.index), shade.colour) << shade.index;
  ExpectUntouched(174, 178, 0);
}

TEST_F(GamePalette, CyclingMovesEachRangeDownAndWrapsAfterFiveSteps) {
  std::array<Rgb6, 256> start{};
  std::array<Rgb6, 256> once{};
  std::array<Rgb6, 256> fiveTimes{};
  RunBare([&] {
    FillDac(33);
    BuildGamePalette();
    start = pc.vga().Colours();
    CycleGamePalette();
    once = pc.vga().Colours();
    // One step is already done, so four more make five, the length of each range, and bring the
    // colours back to where they began.
    for (int k = 0; k < 4; ++k) CycleGamePalette();
    fiveTimes = pc.vga().Colours();
  });
  // An entry takes the colour of the one above it, so 179 now shows what 180 held.
  EXPECT_EQ(once[179], (Rgb6{51, 13, 12}));
  EXPECT_EQ(once[182], (Rgb6{51, 13, 12}));
  EXPECT_EQ(once[183], (Rgb6{46, 10, 10}));
  EXPECT_EQ(once[184], (Rgb6{7, 7, 40}));
  EXPECT_EQ(once[188], (Rgb6{5, 5, 35}));
  EXPECT_EQ(once[178], start[178]);
  EXPECT_EQ(once[189], start[189]);
  EXPECT_EQ(fiveTimes, start);
}

// Ten different greys make each move visible, which the built colours do not, as 184 and 188 start
// out equal. Values 0 to 4 become 1, 2, 3, 4, 0 and 5 to 9 become 6, 7, 8, 9, 5: the two ranges
// turn separately.
TEST_F(GamePalette, CyclingRotatesWhateverTheDacHolds) {
  RunBare([&] {
    for (std::uint8_t k = 0; k < 10; ++k) SetPaletteEntry(179 + k, k, k, k);
    CycleGamePalette();
  });
  const std::array<std::uint8_t, 10> expected = {1, 2, 3, 4, 0, 6, 7, 8, 9, 5};
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(Entry(179 + k).red, expected[static_cast<std::size_t>(k)]) << 179 + k;
  }
}

TEST_F(GamePalette, TalkBoxSetsTenToTwelveOnly) {
  RunBare([&] {
    FillDac(33);
    SetTalkBoxPalette();
  });
  EXPECT_EQ(Entry(10), (Rgb6{63, 59, 54}));
  EXPECT_EQ(Entry(11), (Rgb6{56, 49, 40}));
  EXPECT_EQ(Entry(12), (Rgb6{49, 39, 26}));
  ExpectUntouched(0, 9, 33);
  ExpectUntouched(13, 255, 33);
}

}  // namespace
}  // namespace tour
