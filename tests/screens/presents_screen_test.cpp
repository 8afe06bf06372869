/*
 * Checks when the presents screen ends and how its texts come up. Key events and palette samples
 * are scheduled at machine times before Run starts the screen, and they rely on the phases
 * following each other: fade-in, texts written in dim colours, cross-fade to the final colours,
 * wait for a key, fade-out. The timing cases compare the moment of return with the last key
 * release, while the last test samples the palette before and after the cross-fade.
 */
#include "screens/presents_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/memory.h"
#include "screens/screen_fixtures.h"
#include "video/display.h"

namespace tour {
namespace {

using namespace testing;

// Lies above the text entries 1 to 21, so a pixel's value alone tells picture from text.
constexpr std::uint8_t kPicture = 100;
constexpr Nanoseconds kHeld = 50 * kMillisecond;
// Fade-in and cross-fade: 31 and 41 retraces, about 1.03 s.
constexpr Nanoseconds kBuilt = 1100 * kMillisecond;
// Fade-out: 26 retraces, 371 ms.
constexpr Nanoseconds kFadeOut = 371 * kMillisecond;

// The remainders keep each channel within 0 to 63. Entry 100 is {36, 44, 1}; entry 0 is {0, 0, 5},
// so it can be told from black.
machine::Rgb6 PictureColour(int i) {
  return {static_cast<std::uint8_t>(i % 64), static_cast<std::uint8_t>((3 * i) % 64),
          static_cast<std::uint8_t>((7 * i + 5) % 64)};
}

class PresentsScreen : public ScreenTest {
 protected:
  void SetUp() override {
    WriteSolidFonts(directory);
    WriteImage(directory, "pelkfin0.Btm", kPicture, PictureColour);
  }

  void Run() {
    EXPECT_EQ(RunAfterStartUp([&] {
                PrepareLikeStartUp();
                const std::size_t blocks = Ledger().liveBlocks;
                ShowPresentsScreen();
                returnedAt = host.Now();
                EXPECT_EQ(Ledger().liveBlocks, blocks) << "the font is released";
                EXPECT_EQ(pc.pit().Divisor(), 65536u) << "the tick rate is not touched";
              }),
              0);
    EXPECT_TRUE(DacIsBlack());
  }

  Nanoseconds returnedAt = 0;
};

struct PressCase {
  std::string name;
  // Press and release times; the last release is the one that ends the screen.
  std::vector<std::pair<Nanoseconds, Nanoseconds>> presses;
};

void PrintTo(const PressCase& c, std::ostream* out) {
  *out << c.name;
}

class PresentsScreenPresses : public PresentsScreen,
                              public ::testing::WithParamInterface<PressCase> {};

TEST_P(PresentsScreenPresses, OnlyAFreshPressAndReleaseAfterTheBuildEndsIt) {
  for (const auto& [down, up] : GetParam().presses) {
    host.KeyBytes(down, {kCodeEnter});
    host.KeyBytes(up, {kCodeEnter | kReleaseBit});
  }
  Run();
  const Nanoseconds last = GetParam().presses.back().second;
  // The fade-out starts at the last release. In PressAfterTheBuild that is at 1700 ms, so the
  // return must fall between 2051 and 2091 ms.
  EXPECT_GT(returnedAt, last + kFadeOut - 20 * kMillisecond);
  EXPECT_LT(returnedAt, last + kFadeOut + 20 * kMillisecond);
}

// In the second case a release at 3 s that ended the screen would bring the return near 3.37 s,
// well below the bound set by the release at 4.05 s. The first two taps of the third case both end
// before kBuilt.
INSTANTIATE_TEST_SUITE_P(
    Timelines, PresentsScreenPresses,
    ::testing::Values(PressCase{"PressAfterTheBuild",
                                {{kBuilt + 500 * kMillisecond, kBuilt + 600 * kMillisecond}}},
                      PressCase{"HeldWhileTheScreenBuildsThenAFreshPress",
                                {{0, 3 * machine::kSecond},
                                 {4 * machine::kSecond, 4 * machine::kSecond + kHeld}}},
                      PressCase{"TapsDuringTheFadesDoNothing",
                                {{200 * kMillisecond, 200 * kMillisecond + kHeld},
                                 {800 * kMillisecond, 800 * kMillisecond + kHeld},
                                 {3 * machine::kSecond, 3 * machine::kSecond + kHeld}}}),
    [](const auto& info) { return info.param.name; });

// Rim ramp 1-7, face ramps 8-14 (studio line and brackets) and 15-21 (year mark).
machine::Rgb6 TextColour(int entry) {
  const auto c = [](int v) { return static_cast<std::uint8_t>(v); };
  if (entry <= 7) return {c(entry), c(3 * entry), c(4 * entry)};
  // The second face ramp has the first one's channels rotated: entry 8 is {31, 43, 25} and entry
  // 15 is {43, 25, 31}.
  if (entry <= 14) {
    const int k = entry - 7;
    return {c(k + 30), c(3 * k + 40), c(5 * k + 20)};
  }
  const int k = entry - 14;
  return {c(3 * k + 40), c(5 * k + 20), c(k + 30)};
}

TEST_F(PresentsScreen, TextIsWrittenInTheDimRampAndComesUpInItsOwnRamps) {
  std::array<machine::Rgb6, 256> dim{}, target{};
  std::vector<std::uint8_t> shown;
  Every(host, 0, 20 * machine::kMicrosecond, [&](machine::Machine& m) {
    // Black, then the bare picture, then the texts.
    const std::uint8_t corner = ShownPixel(m, 3, 2);
    // True keeps the watcher running. The first other value at this pixel belongs to the studio
    // line, and sampling every 20 microseconds catches the palette before the cross-fade changes
    // it.
    if (corner == 0 || corner == kPicture) return true;
    dim = m.vga().Colours();
    shown.assign(m.vga().Memory().begin(), m.vga().Memory().begin() + kScreenBytes);
    return false;
  });
  // After kBuilt and before the key press, so the cross-fade is complete and the fade-out has not
  // begun.
  host.At(2 * machine::kSecond, [&](machine::Machine& m) { target = m.vga().Colours(); });
  host.KeyBytes(3 * machine::kSecond, {kCodeEnter});
  host.KeyBytes(3 * machine::kSecond + kHeld, {kCodeEnter | kReleaseBit});
  Run();

  EXPECT_EQ(dim[0], PictureColour(0));
  for (int k = 1; k < 256; ++k) {
    // Whole-number division: entry 100, the picture's pixel, is {16, 10, 5} while dim and {36, 44,
    // 1} at the end.
    const machine::Rgb6 ramp{static_cast<std::uint8_t>(k / 6), static_cast<std::uint8_t>(k / 10),
                             static_cast<std::uint8_t>(k / 20)};
    EXPECT_EQ(dim[static_cast<std::size_t>(k)], ramp) << "dim entry " << k;
    const machine::Rgb6 own = k <= 21 ? TextColour(k) : PictureColour(k);
    EXPECT_EQ(target[static_cast<std::size_t>(k)], own) << "target entry " << k;
  }

  // If the watcher never saw the texts, shown is empty and the lookups below would read outside
  // it.
  ASSERT_EQ(shown.size(), kScreenBytes);
  const auto at = [&](int x, int y) { return shown[static_cast<std::size_t>(y * 320 + x)]; };
  EXPECT_EQ(at(3, 2), 8) << "studio line face";
  EXPECT_EQ(at(2, 1), 1) << "studio line rim";
  // Characters are 8 pixels apart with faces 7 wide, so the 22nd starts at x 171 and its face ends
  // at 177.
  EXPECT_EQ(at(3 + 21 * 8 + 6, 9), 8) << "the last character, '-'";
  EXPECT_EQ(at(261, 191), 8) << "'['";
  EXPECT_EQ(at(277, 191), 8) << "']'";
  for (int y = 191; y < 199; ++y) {
    for (int x = 269; x < 276; ++x) ASSERT_EQ(at(x, y), 15) << "the C's face at " << x << "," << y;
  }
  EXPECT_EQ(at(276, 191), 1) << "rims meet between the C and ']'";
  EXPECT_EQ(at(285, 191), 15) << "the year's first digit";
  EXPECT_EQ(at(315, 198), 15) << "the year's last digit";
  EXPECT_EQ(at(260, 190), 1);
  EXPECT_EQ(at(160, 100), kPicture);
}

}  // namespace
}  // namespace tour
