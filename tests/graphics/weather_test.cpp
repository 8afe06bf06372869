/*
 * Checks the rain over a patterned screen by stepping it beside RainModel and comparing the back
 * buffer after each step. Both take their drops from the same generator sequence, starting at
 * state 0, so they agree only while nothing else draws a random number before StartRain or between
 * steps. The remaining tests watch the memory ledger and the RainOn flag through loading, stopping
 * and start-up.
 */
#include "graphics/weather.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "picture_fixtures.h"
#include "platform/services/files.h"
#include "platform/services/memory.h"
#include "rain_model.h"
#include "support/headless_test.h"
#include "video/display.h"

namespace tour {
namespace {

using testing::FillScreenWithPattern;
using testing::FirstDifference;
using testing::Paint;
using testing::RainModel;
using testing::Snapshot;

// The model's countdown runs from 0 to 22 and a drop shows frame countdown / 2, so frames 0 to 11
// are needed, each 20 by 20 pixels.
constexpr std::size_t kRainFileBytes = 12 * 400;
constexpr std::uint32_t kScreenSeed = 4;

// Frame k: colour 100 + k on a lattice, transparent elsewhere, so the frame drawn and the
// transparency both show.
std::vector<std::uint8_t> RainFile() {
  std::vector<std::uint8_t> file(kRainFileBytes);
  for (std::size_t i = 0; i < file.size(); ++i) {
    const std::size_t pixel = i % 400;
    // A pixel is coloured when row plus column divides by 3: byte 822 is row 1, column 2 of frame
    // 2 and gets 102, while byte 821 stays 0.
    if ((pixel / 20 + pixel % 20) % 3 == 0) file[i] = static_cast<std::uint8_t>(100 + i / 400);
  }
  return file;
}

struct RainFileCase {
  friend void PrintTo(const RainFileCase& c, std::ostream* out) { *out << c.name; }
  const char* name;
  int bytes;  // -1: no file
  std::uint16_t pending;
};

class RainFiles : public testing::HeadlessTest,
                  public ::testing::WithParamInterface<RainFileCase> {};

// Frames the file does not supply are blank, so their drops draw nothing.
TEST_P(RainFiles, DropsFallAsTheirDrawsDictateOverTheLastPicture) {
  const RainFileCase& file = GetParam();
  std::vector<std::uint8_t> frames = RainFile();
  frames.resize(static_cast<std::size_t>(std::max(file.bytes, 0)));
  if (file.bytes >= 0) directory.WriteFile("RAIN.SPR", frames);
  // The padding is transparent to Paint below. A file of 1400 bytes holds frames 0 to 2 and the
  // first ten rows of frame 3.
  frames.resize(kRainFileBytes, 0);
  RunAfterStartUp([&] {
    StartRain();
    EXPECT_EQ(RainOn, 1);
    EXPECT_EQ(TakeIoResult(), file.pending);
    FillScreenWithPattern(BackBuffer, kScreenSeed);
    // Taken once, because drops are not erased between steps: both pictures pile up the drops
    // drawn so far.
    std::vector<std::uint8_t> expected = Snapshot(BackBuffer);
    RainModel model;
    model.Start();
    // Long enough for every drop to land and be placed again.
    for (int step = 0; step < 50; ++step) {
      UpdateRain();
      model.Update([&](int x, int y, int frame) {
        Paint(expected, x, y, &frames[static_cast<std::size_t>(frame) * 400], 0);
      });
      ASSERT_EQ(FirstDifference(BackBuffer, expected), "") << "step " << step;
    }
    StopRain();
  });
}

INSTANTIATE_TEST_SUITE_P(Weather, RainFiles,
                         ::testing::Values(RainFileCase{"Whole", kRainFileBytes, 0},
                                           RainFileCase{"Short", 1400, kDiskRead},
                                           RainFileCase{"Missing", -1, kFileNotOpen}),
                         [](const auto& info) { return std::string(info.param.name); });

using Weather = testing::HeadlessTest;

TEST_F(Weather, StartAndStopRainAllocateAndReleaseFramesAndDrops) {
  directory.WriteFile("rain.spr", RainFile());
  RunAfterStartUp([] {
    const BlockLedger before = Ledger();
    StartRain();
    // Twelve frame blocks of 400 bytes and one block of 108, which is 3 bytes for each of the 36
    // drops.
    EXPECT_EQ(Ledger().liveBlocks, before.liveBlocks + 13);
    EXPECT_EQ(Ledger().liveBytes, before.liveBytes + 12 * 400 + 108);
    StopRain();
    EXPECT_EQ(RainOn, 0);
    EXPECT_EQ(Ledger().liveBlocks, before.liveBlocks);
    EXPECT_EQ(Ledger().liveBytes, before.liveBytes);
  });
}

TEST_F(Weather, FramesLoadedWithoutDropsDrawNothing) {
  directory.WriteFile("rain.spr", RainFile());
  RunAfterStartUp([] {
    LoadRainFrames();
    EXPECT_EQ(RainOn, 1);
    FillScreenWithPattern(BackBuffer, kScreenSeed);
    const std::vector<std::uint8_t> before = Snapshot(BackBuffer);
    UpdateRain();
    EXPECT_EQ(FirstDifference(BackBuffer, before), "");
  });
}

TEST_F(Weather, StartUpSwitchesTheRainOff) {
  RainOn = 1;
  // Begins at 1 so the test also fails if the callback does not run.
  std::uint8_t seen = 1;
  RunAfterStartUp([&] { seen = RainOn; });
  EXPECT_EQ(seen, 0);
}

}  // namespace
}  // namespace tour
