/*
 * Runs LoadImage and ViewImage on an emulated PC and compares the back buffer, display memory,
 * palette and block ledger before and after. An image file here is 768 palette bytes followed by
 * 64001 pixel bytes, one more than the screen shows. The fixture sets up mode 13h and turns logged
 * port writes into the times of palette passes, which the fade tests count. The log also collects
 * start-up writes, so those tests clear it just before the call they measure.
 */
#include "graphics/images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "input/input_queries.h"
#include "picture_fixtures.h"
#include "platform/services/files.h"
#include "platform/services/memory.h"
#include "support/headless_test.h"
#include "video/display.h"

namespace tour {
namespace {

using testing::FillScreenWithPattern;
using testing::FirstDifference;
using testing::PatternBytes;
using testing::Snapshot;

constexpr std::uint32_t kScreenSeed = 8;
constexpr std::uint8_t kEnter = 0x1C;

// An image file whose palette components stay within 0..63.
std::vector<std::uint8_t> ImageFile() {
  std::vector<std::uint8_t> file = PatternBytes(kImageFileBytes, 9);
  // A VGA colour component has six bits, so a larger byte could not be read back from the DAC as
  // it stands in the file, and comparing with PaletteOf would fail.
  for (std::size_t i = 0; i < kImagePaletteBytes; ++i) file[i] &= 63;
  return file;
}

class Images : public testing::HeadlessTest {
 protected:
  // Returns a copy, so colours saved before a call stay as they were if the call changes the DAC.
  std::vector<machine::Rgb6> Dac() const {
    const auto& dac = pc.vga().Colours();
    return {dac.begin(), dac.end()};
  }
  static std::vector<machine::Rgb6> PaletteOf(const std::vector<std::uint8_t>& file) {
    std::vector<machine::Rgb6> palette(256);
    // Three bytes per entry: entry 2 comes from bytes 6 to 8, entry 255 from bytes 765 to 767, the
    // last before the pixels.
    for (std::size_t i = 0; i < 256; ++i)
      palette[i] = {file[3 * i], file[3 * i + 1], file[3 * i + 2]};
    return palette;
  }
  // Palette passes: each one writes entry 0 first, and nothing else selects entry 0 to write.
  std::vector<machine::Nanoseconds> PassTimes() const {
    std::vector<machine::Nanoseconds> times;
    for (const machine::PortWrite& write : portWrites) {
      // 0x3C8 is the VGA's DAC write index port; the colour components themselves go to 0x3C9 and
      // are not counted.
      if (write.port == 0x3C8 && write.value == 0) times.push_back(write.time);
    }
    return times;
  }

  // As the program runs a screen: after the stick's start-up dialogue (none without a stick),
  // in mode 13h.
  void RunInGraphicsMode(const std::function<void()>& body) {
    RunAfterStartUp([&] {
      CalibrateJoystick();
      SetVideoMode(kGraphicsMode);
      body();
    });
  }

  std::vector<machine::PortWrite> portWrites;
};

TEST_F(Images, LoadImagePutsPixelsTrailingByteAndColoursInPlaceWithoutPresenting) {
  const std::vector<std::uint8_t> file = ImageFile();
  directory.WriteFile("icebk.Btm", file);
  RunInGraphicsMode([&] {
    const std::vector<std::uint8_t> shown = Snapshot(DisplayMemory);
    const BlockLedger before = Ledger();
    // The name differs in case from the file written above, so the load also relies on lookup
    // ignoring case.
    LoadImage("icebk.btm");
    EXPECT_TRUE(std::equal(file.begin() + 768, file.end(), BackBuffer));
    // File byte 768 + 64000 lands one past the visible screen, so BackBuffer must have room beyond
    // kScreenBytes.
    EXPECT_EQ(BackBuffer[kScreenBytes], file.back());
    EXPECT_EQ(Dac(), PaletteOf(file));
    EXPECT_EQ(FirstDifference(DisplayMemory, shown), "");
    EXPECT_EQ(Ledger().liveBytes, before.liveBytes);
    EXPECT_EQ(TakeIoResult(), 0);
  });
}

TEST_F(Images, LoadImageOfMissingFileKeepsPictureAndColours) {
  RunInGraphicsMode([&] {
    FillScreenWithPattern(BackBuffer, kScreenSeed);
    const std::vector<std::uint8_t> picture = Snapshot(BackBuffer);
    const std::vector<machine::Rgb6> colours = Dac();
    const BlockLedger before = Ledger();
    LoadImage("absent.Btm");
    EXPECT_EQ(FirstDifference(BackBuffer, picture), "");
    EXPECT_EQ(Dac(), colours);
    EXPECT_EQ(Ledger().liveBytes, before.liveBytes);
    // The failed open must leave no pending error behind, or the next check would report it.
    EXPECT_EQ(TakeIoResult(), 0);
  });
}

TEST_F(Images, ShortImageLeaves100PendingAndItsMissingPixelsBlank) {
  std::vector<std::uint8_t> file = ImageFile();
  file.resize(kImageFileBytes - 100);
  directory.WriteFile("grid.Btm", file);
  RunAfterStartUp([&] {
    FillScreenWithPattern(BackBuffer, kScreenSeed);
    LoadImage("grid.Btm");
    EXPECT_EQ(TakeIoResult(), kDiskRead);
    EXPECT_TRUE(std::equal(file.begin() + 768, file.end(), BackBuffer));
    // 64001 - 100 = 63901 pixel bytes are present, so blanks start at offset 63901, which is
    // kScreenBytes - 99. The pattern filled in above is never 0, so these zeros were written by
    // the load.
    EXPECT_TRUE(std::all_of(BackBuffer + kScreenBytes - 99, BackBuffer + kBackBufferBytes,
                            [](std::uint8_t pixel) { return pixel == 0; }));
  });
}

// 100 steps: the black-out, 101 passes up to the colours, the wait, 101 passes down to black.
TEST_F(Images, ViewImageFadesInWaitsForInputAndFadesOut) {
  const std::vector<std::uint8_t> file = ImageFile();
  directory.WriteFile("map.btm", file);
  const machine::Nanoseconds press = 3 * machine::kSecond;
  host.KeyBytes(press, {kEnter});
  pc.SetPortWriteLog(&portWrites);
  std::vector<std::uint8_t> picture;
  RunInGraphicsMode([&] {
    FillScreenWithPattern(BackBuffer, kScreenSeed);
    picture = Snapshot(BackBuffer);
    portWrites.clear();
    const BlockLedger before = Ledger();
    ViewImage("map.btm", 100);
    EXPECT_EQ(FirstDifference(BackBuffer, picture), "");
    // All 64001 bytes are compared, so the trailing byte is expected in display memory too, just
    // past the visible picture.
    EXPECT_TRUE(std::equal(file.begin() + 768, file.end(), pc.vga().Memory().begin()));
    EXPECT_EQ(Dac(), std::vector<machine::Rgb6>(256));
    EXPECT_EQ(Ledger().liveBytes, before.liveBytes);
  });
  const std::vector<machine::Nanoseconds> passes = PassTimes();
  const auto beforePress = std::count_if(passes.begin(), passes.end(),
                                         [&](machine::Nanoseconds t) { return t < press; });
  // The press has to come after the whole fade in: 102 passes at mode 13h's 70 or so refreshes a
  // second take about 1.5 of the 3 seconds.
  EXPECT_EQ(beforePress, 1 + 101);
  EXPECT_EQ(passes.size() - static_cast<std::size_t>(beforePress), 101u);
}

TEST_F(Images, ViewImageWithInputAlreadyHeldFadesStraightOut) {
  directory.WriteFile("map.btm", ImageFile());
  // Only the press is sent, no release byte, so the key still counts as held when the fade in
  // ends.
  host.KeyBytes(0, {kEnter});
  pc.SetPortWriteLog(&portWrites);
  RunInGraphicsMode([&] {
    portWrites.clear();
    ViewImage("map.btm", 10);
  });
  const std::vector<machine::Nanoseconds> passes = PassTimes();
  // With 10 steps, pass 0 is the black-out, 1 to 11 fade in and 12 to 22 fade out. The assertion
  // is fatal because the indices below need these passes.
  ASSERT_EQ(passes.size(), 1u + 11 + 11);
  // The first pass out follows the last pass in after one refresh, as every pass does.
  EXPECT_LT(passes[12] - passes[11], 2 * (passes[11] - passes[10]));
}

TEST_F(Images, ViewImageOfMissingFileShowsNothingAndDoesNotWait) {
  pc.SetPortWriteLog(&portWrites);
  RunInGraphicsMode([&] {
    FillScreenWithPattern(DisplayMemory, kScreenSeed);
    const std::vector<std::uint8_t> shown = Snapshot(DisplayMemory);
    const std::vector<machine::Rgb6> colours = Dac();
    portWrites.clear();
    const BlockLedger before = Ledger();
    const machine::Nanoseconds start = Now();
    ViewImage("absent.btm", 100);
    // One refresh takes about 14 milliseconds, so even a single wait for one would break this
    // limit.
    EXPECT_LT(Now() - start, machine::kMillisecond);
    EXPECT_EQ(FirstDifference(DisplayMemory, shown), "");
    EXPECT_EQ(Dac(), colours);
    EXPECT_EQ(Ledger().liveBytes, before.liveBytes);
  });
  EXPECT_TRUE(PassTimes().empty());
}

}  // namespace
}  // namespace tour
