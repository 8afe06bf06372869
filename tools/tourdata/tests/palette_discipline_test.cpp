// What the town view shows must keep to the palette entries whose colours the
// walk computes and leaves alone: 0..9, 64..173 and 179..188.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data_pack.h"
#include "walk_palette.h"

namespace tourdata {
namespace {

// Writes out the ranges of IsSteadyWalkEntry again instead of calling it, so a change to the
// steady entries has to be made in both.
bool SteadyInTheWalk(int entry) {
  return entry <= 9 || (entry >= 64 && entry <= 173) || (entry >= 179 && entry <= 188);
}

Bytes PackFile(const std::string& name) {
  for (DataFile& file : BuildDataPack())
    if (file.name == name) return std::move(file.bytes);
  // Not fatal: the caller goes on with no bytes, and its own emptiness or size check must stop it
  // before it indexes them.
  ADD_FAILURE() << name << " is not in the pack";
  return {};
}

TEST(PaletteDiscipline, TilesHeroRainAndOverlayKeepToTheSteadyEntries) {
  for (const char* name : {"destown.set", "tavrin.Spr", "rain.spr", "OverLay.Grd"}) {
    const Bytes bytes = PackFile(name);
    ASSERT_FALSE(bytes.empty()) << name;
    // Gathers the distinct strays before judging, so one message per file gives their number and
    // the lowest.
    std::set<int> stray;
    for (Byte value : bytes)
      if (!SteadyInTheWalk(value)) stray.insert(value);
    EXPECT_TRUE(stray.empty()) << name << " uses " << stray.size()
                               << " entries the walk rewrites, first "
                               << (stray.empty() ? 0 : *stray.begin());
  }
}

// A 20 x 20 picture from a file of 400-byte records.
struct Picture20 {
  // Held by reference, so the bytes must outlive the picture.
  const Bytes& file;
  std::size_t record;
  // Sprites run row by row, unlike the fonts: (3, 1) in record 2 is byte 2 * 400 + 1 * 20 + 3 =
  // 823.
  int At(int x, int y) const { return file.at(record * 400 + std::size_t(y * 20 + x)); }
  int Inked() const {
    int inked = 0;
    for (int i = 0; i < 400; ++i) inked += file.at(record * 400 + std::size_t(i)) != 0;
    return inked;
  }
};

TEST(Sprites, HeroStandsInSeeThroughColourWithADistinctStrideEachWay) {
  const Bytes hero = PackFile("tavrin.Spr");
  ASSERT_EQ(hero.size(), 12u * 400u);
  for (std::size_t record = 0; record < 12; ++record) {
    const Picture20 picture{hero, record};
    EXPECT_GT(picture.Inked(), 60) << "record " << record;
    // The bottom row is left out, so the feet may reach it.
    for (int i = 0; i < 20; ++i) {
      EXPECT_EQ(picture.At(i, 0), 0) << "record " << record << " top row";
      EXPECT_EQ(picture.At(0, i), 0) << "record " << record << " left column";
      EXPECT_EQ(picture.At(19, i), 0) << "record " << record << " right column";
    }
  }
  auto same = [&](std::size_t a, std::size_t b) {
    return std::equal(hero.begin() + std::ptrdiff_t(a * 400),
                      hero.begin() + std::ptrdiff_t(a * 400 + 400),
                      hero.begin() + std::ptrdiff_t(b * 400));
  };
  for (std::size_t facing = 0; facing < 4; ++facing) {
    // Each facing owns three records in the order stride, stand, stride; facing 2 has 6, 7 and 8.
    const std::size_t stride1 = facing * 3, stand = stride1 + 1, stride2 = stride1 + 2;
    EXPECT_FALSE(same(stride1, stand)) << "facing " << facing;
    EXPECT_FALSE(same(stride2, stand)) << "facing " << facing;
    EXPECT_FALSE(same(stride1, stride2)) << "facing " << facing;
    // Starting past the current facing compares each pair once.
    for (std::size_t other = facing + 1; other < 4; ++other)
      EXPECT_FALSE(same(stand, other * 3 + 1))
          << "facings " << facing << " and " << other << " look alike";
  }
}

TEST(Sprites, RainHasASplashThenElevenStreaks) {
  const Bytes rain = PackFile("rain.spr");
  ASSERT_EQ(rain.size(), 12u * 400u);
  const Picture20 splash{rain, 0};
  EXPECT_GT(splash.Inked(), 5);
  for (std::size_t frame = 1; frame < 12; ++frame) {
    const Picture20 streak{rain, frame};
    EXPECT_GE(streak.Inked(), 3) << "frame " << frame;
    // A plain ink count stands in for comparing shapes, so a streak with exactly as many inked
    // pixels as the splash fails even if it looks different.
    EXPECT_NE(streak.Inked(), splash.Inked()) << "frame " << frame << " looks like the splash";
  }
}

TEST(WalkPaletteMirror, MatchesTheColoursTheWalkSets) {
  // A few entries from each kind of range, as the display shows them.
  struct Case {
    int entry;
    Rgb colour;
  };
  // Entries 18 and 19 show red wrapping at 64 (3 * 18 + 10 = 64 becomes 0), and 20 shows the
  // second run overwriting the first. The last three lie outside the computed runs and stay black.
  const Case cases[] = {
      {1, {13, 7, 1}},    {9, {37, 23, 9}},    {18, {0, 41, 18}},   {19, {3, 43, 19}},
      {20, {40, 50, 60}}, {23, {16, 29, 36}},  {64, {17, 17, 17}},  {73, {53, 53, 53}},
      {83, {9, 61, 9}},   {108, {42, 4, 4}},   {110, {10, 10, 13}}, {113, {63, 63, 63}},
      {123, {55, 59, 8}}, {133, {34, 16, 38}}, {164, {50, 46, 36}}, {168, {42, 26, 12}},
      {173, {8, 20, 16}}, {179, {46, 10, 10}}, {183, {51, 13, 12}}, {186, {9, 9, 45}},
      {174, {0, 0, 0}},   {200, {0, 0, 0}},    {50, {0, 0, 0}},
  };
  const Palette palette = MirrorWalkPalette();
  for (const Case& c : cases)
    EXPECT_EQ(palette[std::size_t(c.entry)], c.colour) << "entry " << c.entry;
}

}  // namespace
}  // namespace tourdata
