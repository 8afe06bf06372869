#include "game/status_screens.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "game/game_palette.h"
#include "game/screen_sequence.h"
#include "game/town_data.h"
#include "graphics/picture_fixtures.h"
#include "town_fixture.h"
#include "video/display.h"

namespace tour {
namespace {

using machine::Rgb6;
using testing::kMillisecond;
using testing::Nanoseconds;
using testing::PatternBytes;

constexpr std::uint32_t kPictureSeed = 21;

// A full-screen image file: 768 bytes of palette (6-bit values), the picture, a spare byte.
std::vector<std::uint8_t> ImageFile(std::uint32_t seed) {
  std::vector<std::uint8_t> file = PatternBytes(64769, seed);
  for (std::size_t i = 0; i < 768; ++i) file[i] &= 63;
  return file;
}

struct SheetText {
  int x, y, base;
  std::string_view text;
};

// The sheet as the player reads it: labels blue, physical ones red, magical ones green,
// weapon kinds grey, values gold.
constexpr int kRed = 70, kGreen = 73, kBlue = 76, kGold = 79, kGrey = 82;
const std::vector<SheetText> kSheet = {
    {140, 20, kBlue, "NAME:"},
    {140, 30, kBlue, " EXP:"},
    {140, 40, kBlue, " LEV:"},
    {180, 20, kGold, "Tavrin"},
    {180, 30, kGold, "3245"},
    {180, 40, kGold, "3"},
    {100, 60, kBlue, "PHYSICAL:"},
    {200, 60, kBlue, "MAGICAL:"},
    {90, 70, kRed, "STRENGTH:"},
    {90, 80, kRed, " AGILITY:"},
    {90, 90, kRed, " DEFENCE:"},
    {190, 70, kGreen, "  POWER:"},
    {190, 80, kGreen, "  EVADE:"},
    {190, 90, kGreen, "DEFENCE:"},
    {165, 70, kGold, "7"},
    {165, 80, kGold, "6"},
    {165, 90, kGold, "8"},
    {260, 70, kGold, "7"},
    {260, 80, kGold, "4"},
    {260, 90, kGold, "8"},
    {100, 120, kBlue, " ARMOR:"},
    {170, 120, kGold, "Leather"},
    {100, 140, kBlue, "Weapon:"},
    {110, 150, kGrey, "Close:"},
    {110, 160, kGrey, " Long:"},
    {170, 150, kGold, "Long Knight"},
    {170, 160, kGold, "Orvine Dagger"},
};

class StatusScreens : public testing::TownTest {
 protected:
  // The fixture font's glyph of `code` (see TownTest) painted with value v in base + v - 1.
  static void PaintGlyph(std::vector<std::uint8_t>& screen, int x, int y, int base, char code) {
    if (code == ' ') return;
    const int c = static_cast<unsigned char>(code);
    const int pixels[4][3] = {{0, 0, 1}, {1, 1, 2}, {2, 2, 3}, {3 + c % 4, 3 + (c / 4) % 6, 1}};
    for (const auto& [col, row, value] : pixels) {
      screen[testing::At(x + col, y + row)] = static_cast<std::uint8_t>(base + value - 1);
    }
  }

  // Runs `screen` inside a loaded game, as the in-game menu does; records when it returned and
  // the DAC then, beside the walk's palette as it is rebuilt after a fade.
  void RunScreen(void (*screen)()) {
    ASSERT_EQ(RunInLoadedGame([&] {
                SetTownPalette();
                townPalette = pc.vga().Colours();
                // Rebuilt after a fade: entry 20 keeps its first ramp's value, 21-23 stay black.
                townPalette[20] = Rgb6{6, 45, 20};
                for (std::size_t i = 21; i <= 23; ++i) townPalette[i] = Rgb6{};
                screen();
                returned = host.Now();
                after = pc.vga().Colours();
              }),
              0);
  }

  void SampleDisplay(Nanoseconds when) {
    host.At(when, [this](machine::Machine& machine) {
      const auto& memory = machine.vga().Memory();
      shown.emplace_back(memory.begin(), memory.begin() + 64000);
      dacs.push_back(machine.vga().Colours());
    });
  }

  Nanoseconds returned = 0;
  machine::Vga::Dac townPalette{};
  machine::Vga::Dac after{};
  std::vector<std::vector<std::uint8_t>> shown;
  std::vector<machine::Vga::Dac> dacs;
};

// A key held from the menu is let go, then a fresh press and release end the sheet.
TEST_F(StatusScreens, StatusSheetShowsItsTextsInTheirColoursUntilAFreshPress) {
  const std::vector<std::uint8_t> picture = ImageFile(kPictureSeed);
  directory.WriteFile("tavrstat.btm", picture);
  testing::TownTest::Hold(testing::kEnter, 100 * kMillisecond, 2000 * kMillisecond);
  SampleDisplay(1900 * kMillisecond);
  SampleDisplay(2400 * kMillisecond);
  testing::TownTest::Tap(testing::kDown, 2500 * kMillisecond);
  RunScreen(ShowStatusScreen);

  std::vector<std::uint8_t> expected(picture.begin() + 768, picture.begin() + 768 + 64000);
  for (const SheetText& t : kSheet) {
    for (std::size_t k = 0; k < t.text.size(); ++k) {
      PaintGlyph(expected, t.x + 8 * static_cast<int>(k), t.y, t.base, t.text[k]);
    }
  }
  machine::Vga::Dac colours{};
  for (std::size_t i = 0; i < 256; ++i) {
    colours[i] = {picture[3 * i], picture[3 * i + 1], picture[3 * i + 2]};
  }
  for (int k = 0; k < 3; ++k) {
    const auto bright = static_cast<std::uint8_t>(63 - 12 * k);
    const auto dull = static_cast<std::uint8_t>(30 - 7 * k);
    const auto grey = static_cast<std::uint8_t>(45 - 7 * k);
    colours[static_cast<std::size_t>(kRed + k)] = {bright, dull, dull};
    colours[static_cast<std::size_t>(kGreen + k)] = {dull, bright, dull};
    colours[static_cast<std::size_t>(kBlue + k)] = {dull, dull, bright};
    colours[static_cast<std::size_t>(kGrey + k)] = {grey, grey, grey};
  }
  colours[kGold] = {63, 55, 33};
  colours[kGold + 1] = {50, 45, 25};
  colours[kGold + 2] = {41, 36, 21};

  ASSERT_EQ(shown.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE("sample " + std::to_string(i));
    EXPECT_EQ(testing::FirstDifference(shown[i].data(), expected), "");
    EXPECT_EQ(dacs[i], colours);
  }
  EXPECT_GT(returned, 2560 * kMillisecond);
  EXPECT_LT(returned, 3500 * kMillisecond);
  EXPECT_EQ(after, townPalette);
}

// A missing sheet picture leaves the texts on black.
TEST_F(StatusScreens, MissingSheetPictureShowsTheTextsOnBlack) {
  SampleDisplay(1500 * kMillisecond);
  testing::TownTest::Tap(testing::kDown, 1600 * kMillisecond);
  RunScreen(ShowStatusScreen);
  std::vector<std::uint8_t> expected(64000, 0);
  for (const SheetText& t : kSheet) {
    for (std::size_t k = 0; k < t.text.size(); ++k) {
      PaintGlyph(expected, t.x + 8 * static_cast<int>(k), t.y, t.base, t.text[k]);
    }
  }
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(testing::FirstDifference(shown[0].data(), expected), "");
  EXPECT_EQ(after, townPalette);
}

// The map needs no fresh press: a key still held from the menu ends it after its fade-in.
TEST_F(StatusScreens, MapScreenEndsOnInputStillHeld) {
  const std::vector<std::uint8_t> picture = ImageFile(kPictureSeed);
  directory.WriteFile("map.btm", picture);
  const Nanoseconds release = 20000 * kMillisecond;
  testing::TownTest::Hold(testing::kEnter, 100 * kMillisecond, release);
  std::vector<Nanoseconds> mapShown;
  for (Nanoseconds t = 0; t < release; t += 50 * kMillisecond) {
    host.At(t, [&, t](machine::Machine& machine) {
      const auto& memory = machine.vga().Memory();
      if (std::equal(memory.begin(), memory.begin() + 64000, picture.begin() + 768)) {
        mapShown.push_back(t);
      }
    });
  }
  RunScreen(ShowMapScreen);
  ASSERT_FALSE(mapShown.empty());
  EXPECT_LT(returned, 10000 * kMillisecond);
  // Faded in and straight out again: 2 × 100 steps, one a frame, and no wait between.
  const double frames = static_cast<double>(mapShown.back() - mapShown.front()) / 1e9 * 70.086;
  EXPECT_GT(frames, 190);
  EXPECT_LT(frames, 205);
  EXPECT_EQ(after, townPalette);
}

}  // namespace
}  // namespace tour
