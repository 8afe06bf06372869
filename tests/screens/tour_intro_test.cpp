/*
 * Runs the tour introduction on a headless machine and reads its typed pages back from display
 * memory, through a font whose glyphs each leave one telling pixel. Snapshots and key presses are
 * scheduled before Run starts the program, and the pages are compared after it ends. Run itself
 * checks the state the introduction leaves behind. A second, parameterised suite makes the text
 * box file missing or short and expects a fatal runtime error.
 */
#include "screens/tour_intro.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/speeds.h"
#include "graphics/panels.h"
#include "platform/services/memory.h"
#include "screens/screen_fixtures.h"
#include "timing/timer.h"
#include "video/display.h"

namespace tour {
namespace {

using namespace testing;

// ReadPage must take bare panel and picture for spaces: 7 gives code 7 - 10 + 32 = 29 and 150
// gives 172, both outside 33 to 126.
constexpr std::uint8_t kPanelColour = 7;
constexpr std::uint8_t kPicture = 150;
constexpr std::uint8_t kTextColour = 10;
constexpr Nanoseconds kHeld = 50 * kMillisecond;

// Each glyph has one pixel, at its top left, whose value tells its code: code c draws
// colour + (c - 31) - 1 there, so a page can be read back off the screen.
std::vector<std::uint8_t> TellingFont() {
  constexpr std::size_t kRecord = 7 * 9;
  std::vector<std::uint8_t> bytes(kRecord * kGlyphs, 0);
  // The space, record 0, stays blank. 'A' (65) stores 34 in record 33, is drawn as 10 + 34 - 1 =
  // 43, and ReadPage turns that back into 43 - 10 + 32 = 65.
  for (int code = 33; code <= 126; ++code) {
    bytes[static_cast<std::size_t>(code - 32) * kRecord] = static_cast<std::uint8_t>(code - 31);
  }
  return bytes;
}

using Page = std::array<std::string, 5>;

// Character j (1..38) of line i stands at (8j, 145 + 10i); a place that shows no glyph reads
// as a space.
Page ReadPage(const std::vector<std::uint8_t>& shown) {
  Page page;
  for (int line = 0; line < 5; ++line) {
    for (int j = 1; j <= 38; ++j) {
      const std::uint8_t pixel =
          shown.at(static_cast<std::size_t>((145 + 10 * line) * 320 + 8 * j));
      const int code = pixel - kTextColour + 32;
      page[static_cast<std::size_t>(line)] +=
          code > 32 && code <= 126 ? static_cast<char>(code) : ' ';
    }
  }
  return page;
}

// Lines are padded to 38 characters because ReadPage yields one for each place, blank or not.
const Page kPageOne = {
    " Tavrin is about to take you on a tour", "of a small destert town built around  ",
    "an oasis. This town is not unlike the ", "town you will find east of the Realm  ",
    "of Ysdal in the final version of PELK.",
};

const Page kPageTwo = {
    " You can activate rain in this demo by",   "hitting \"r\" while you are walking     ",
    "around the town. This looks a little  ",   "odd when you enter houses. You can hit",
    "\"t\" to turn it back off. Have fun..   ",
};

class TourIntro : public ScreenTest {
 protected:
  void SetUp() override {
    WriteSolidFonts(directory);
    // Must follow WriteSolidFonts, which writes a solid font under this same name.
    directory.WriteFile("CL7X9.Fnt", TellingFont());
    // 18600 bytes are a box of 310 by 60.
    directory.WriteFile("POPTXTBK.GRD", std::vector<std::uint8_t>(18600, kPanelColour));
    WriteImage(directory, "oasis01.btm", kPicture);
  }

  // Returns the exit status.
  int Run() {
    return RunAfterStartUp([&] {
      PrepareLikeStartUp();
      SetTimerRate(kFastTimerRate);  // as the menus leave it
      TalkingSpeed = 2;
      const std::size_t blocks = Ledger().liveBlocks;
      ShowTourIntro();
      // Reached only when the introduction returns; a fatal error inside it leaves the 0 that the
      // panel tests look for.
      returnedAt = host.Now();
      EXPECT_EQ(Ledger().liveBlocks, blocks) << "font, text box and message released";
      EXPECT_EQ(TextPanel, nullptr);
      EXPECT_TRUE(
          std::all_of(BackBuffer, BackBuffer + kScreenBytes, [](auto b) { return b == 0; }));
      EXPECT_TRUE(DacIsBlack());
    });
  }

  // The event keeps a reference to `shown`, so the caller's vector must live until Run has
  // returned.
  void TakeShown(Nanoseconds when, std::vector<std::uint8_t>& shown) {
    host.At(when, [&shown](machine::Machine& m) {
      shown.assign(m.vga().Memory().begin(), m.vga().Memory().begin() + kScreenBytes);
    });
  }

  void TapEnter(Nanoseconds when) {
    host.KeyBytes(when, {kCodeEnter});
    host.KeyBytes(when + kHeld, {kCodeEnter | kReleaseBit});
  }

  Nanoseconds returnedAt = 0;
};

// Fade-out 11 retraces, fade-in 51, then about 160 characters of 2 ticks each per page.
constexpr Nanoseconds kFirstPageDone = 2500 * kMillisecond;
// Each snapshot falls before the press that ends its page: 2.5 s before 3 s, and 5 s before 6 s.
constexpr Nanoseconds kFirstPress = 3 * machine::kSecond;
constexpr Nanoseconds kSecondPageDone = 5 * machine::kSecond;
constexpr Nanoseconds kSecondPress = 6 * machine::kSecond;
constexpr Nanoseconds kFadeOut = 728 * kMillisecond;  // 51 retraces

TEST_F(TourIntro, TypesBothPagesWordForWordEachInACleanBoxAndNeedsAPressForEach) {
  std::vector<std::uint8_t> first, second;
  std::array<machine::Rgb6, 256> colours{};
  TakeShown(kFirstPageDone, first);
  // The palette has to be taken while the page is up, since it is black by the time Run returns.
  host.At(kFirstPageDone, [&](machine::Machine& m) { colours = m.vga().Colours(); });
  TapEnter(kFirstPress);
  TakeShown(kSecondPageDone, second);
  TapEnter(kSecondPress);
  EXPECT_EQ(Run(), 0);

  EXPECT_EQ(ReadPage(first), kPageOne);
  EXPECT_EQ(ReadPage(second), kPageTwo) << "no character of page 1 is left";
  const auto at = [&](int x, int y) { return second.at(static_cast<std::size_t>(y * 320 + x)); };
  // The box's corners, (5, 140) and (314, 199), then the pixels just left of and just above it.
  EXPECT_EQ(at(5, 140), kPanelColour);
  EXPECT_EQ(at(314, 199), kPanelColour);
  EXPECT_EQ(at(4, 140), kPicture);
  EXPECT_EQ(at(5, 139), kPicture);
  // The fade-out counts from the key's release: 6000 + 50 + 728 = 6778 ms. The 20 ms either way
  // allow for a little over one retrace of about 14.3 ms.
  EXPECT_GT(returnedAt, kSecondPress + kHeld + kFadeOut - 20 * kMillisecond);
  EXPECT_LT(returnedAt, kSecondPress + kHeld + kFadeOut + 20 * kMillisecond);

  const auto c = [](int v) { return static_cast<std::uint8_t>(v); };
  // The test picture's own palette is grey (i / 4), so these colours can't come from it: entry 1
  // must be 13, 7, 1 where the picture has 0, 0, 0.
  for (int k = 1; k <= 9; ++k) {
    EXPECT_EQ(colours[static_cast<std::size_t>(k)],
              (machine::Rgb6{c(3 * k + 10), c(2 * k + 5), c(k)}));
  }
  for (int k = 0; k <= 2; ++k) {
    EXPECT_EQ(colours[static_cast<std::size_t>(10 + k)],
              (machine::Rgb6{c(63 - 7 * k), c(59 - 10 * k), c(54 - 14 * k)}));
  }
}

struct PanelCase {
  std::string name;
  std::size_t bytes;  // 0: no file
  std::string report;
};

void PrintTo(const PanelCase& c, std::ostream* out) {
  *out << c.name;
}

class TourIntroPanel : public TourIntro, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(TourIntroPanel, MissingOrShortTextBoxIsFatal) {
  // The full-size file goes first: where file names are case-sensitive, the short one below would
  // be a second file beside it.
  std::filesystem::remove(directory.Path() / "POPTXTBK.GRD");
  if (GetParam().bytes != 0) {
    directory.WriteFile("PopTxtBk.Grd", std::vector<std::uint8_t>(GetParam().bytes, 1));
  }
  const int status = Run();
  // "Runtime error " is 14 characters long, so the three digits after it are the expected exit
  // status, 2 or 100.
  EXPECT_EQ(status, std::stoi(GetParam().report.substr(14, 3)));
  ASSERT_FALSE(ConsoleLines().empty());
  EXPECT_EQ(ConsoleLines().back(), GetParam().report);
  EXPECT_EQ(returnedAt, 0);
}

// 18599 is one byte less than the full box.
INSTANTIATE_TEST_SUITE_P(
    Files, TourIntroPanel,
    ::testing::Values(PanelCase{"Missing", 0, "Runtime error 002 at ShowTourIntro (POPTXTBK.GRD)."},
                      PanelCase{"Short", 18599,
                                "Runtime error 100 at ShowTourIntro (POPTXTBK.GRD)."}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tour
