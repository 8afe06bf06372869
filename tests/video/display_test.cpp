/*
 * Runs the screen, pixel, palette and retrace functions inside a headless emulated PC and checks
 * what reaches the back buffer, the VGA memory and the DAC. The test bodies go through
 * RunAfterStartUp, because the back buffer exists while that run lasts and is null once it is
 * over. Hardware state is read straight from `pc.vga()` and time from `host.Now()`. The timing
 * tests work out from the frame length when a retrace must end and compare that with the moment
 * WaitVerticalRetrace returns.
 */
#include "video/display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/services/memory.h"
#include "support/headless_test.h"

namespace tour {
namespace {

using machine::Nanoseconds;

constexpr std::uint16_t kStatusPort = 0x3DA;
constexpr double kDotNs = 1e9 / 25.175e6;
// A frame is 449 lines of 800 dots, about 14.27 ms; the retrace pulse ends 414 lines into it, at
// about 13.16 ms.
constexpr double kFrameNs = 800 * 449 * kDotNs;
constexpr double kRetraceEndInFrameNs = 414 * 800 * kDotNs;

using Display = testing::HeadlessTest;

bool AllZero(const std::uint8_t* from, std::size_t n) {
  return std::all_of(from, from + n, [](std::uint8_t b) { return b == 0; });
}

TEST_F(Display, StartUpGivesAClearedBackBufferAndTheDisplayWindow) {
  RunAfterStartUp([&] {
    // A failed ASSERT leaves just the lambda, which is enough to keep AllZero from reading through
    // a null pointer.
    ASSERT_NE(BackBuffer, nullptr);
    EXPECT_TRUE(AllZero(BackBuffer, kScreenBytes));
    EXPECT_EQ(DisplayMemory, pc.vga().Memory().data());
  });
  EXPECT_EQ(BackBuffer, nullptr) << "released at the end";
}

TEST_F(Display, ClearBackBufferLeavesTheSpareByte) {
  RunAfterStartUp([&] {
    std::fill(BackBuffer, BackBuffer + kBackBufferBytes, 0x5A);
    ClearBackBuffer();
    EXPECT_TRUE(AllZero(BackBuffer, kScreenBytes));
    EXPECT_EQ(BackBuffer[kScreenBytes], 0x5A);
  });
}

TEST_F(Display, PresentShowsThePictureAndNeverTheSpareByte) {
  RunAfterStartUp([&] {
    // The mode switch clears display memory, so it has to come before the marker bytes are
    // written.
    SetVideoMode(kGraphicsMode);
    // 251 is prime and does not divide 320, so a picture shifted by one row would not match.
    for (std::size_t i = 0; i < kScreenBytes; ++i)
      BackBuffer[i] = static_cast<std::uint8_t>(i * 7 % 251);
    BackBuffer[kScreenBytes] = 0x77;
    pc.vga().Memory()[kScreenBytes] = 0x11;
    PresentBackBuffer();
    const auto& shown = pc.vga().Memory();
    for (std::size_t i = 0; i < kScreenBytes; ++i) {
      ASSERT_EQ(shown[i], static_cast<std::uint8_t>(i * 7 % 251)) << i;
    }
    EXPECT_EQ(shown[kScreenBytes], 0x11);
  });
}

TEST_F(Display, CopyAndClearMoveExactlyOneScreen) {
  RunAfterStartUp([&] {
    std::vector<std::uint8_t> picture(kScreenBytes, 9);
    BackBuffer[kScreenBytes] = 0x33;
    CopyScreen(picture.data(), BackBuffer);
    EXPECT_EQ(BackBuffer[0], 9);
    EXPECT_EQ(BackBuffer[kScreenBytes - 1], 9);
    EXPECT_EQ(BackBuffer[kScreenBytes], 0x33);

    std::fill(pc.vga().Memory().begin(), pc.vga().Memory().end(), 4);
    ClearScreen(DisplayMemory);
    EXPECT_TRUE(AllZero(DisplayMemory, kScreenBytes));
    EXPECT_EQ(DisplayMemory[kScreenBytes], 4);
  });
}

struct PixelCase {
  std::int16_t x, y;
};

class DisplayPixel : public Display, public ::testing::WithParamInterface<PixelCase> {};

// On the screen the pixel lands at y × 320 + x; off it, the 16-bit index wraps and a store
// that would miss the back buffer is dropped.
TEST_P(DisplayPixel, LandsAtRowTimes320PlusColumnOrNowhereOutsideTheBuffer) {
  const PixelCase c = GetParam();
  // The second addition brings a negative remainder into range. (-1, 0) gives 65535 and (0, -1)
  // gives 65216, both past the buffer, while (320, 210) gives 67520 - 65536 = 1984 and does land.
  const long index = ((static_cast<long>(c.y) * 320 + c.x) % 65536 + 65536) % 65536;
  RunAfterStartUp([&] {
    // Clearing the buffer leaves the spare byte alone, so it is zeroed here before the whole
    // buffer is searched for 200.
    BackBuffer[kScreenBytes] = 0;
    PutPixel(c.x, c.y, 200);
    const long hits = std::count(BackBuffer, BackBuffer + kBackBufferBytes, 200);
    if (index < static_cast<long>(kBackBufferBytes)) {
      EXPECT_EQ(hits, 1);
      EXPECT_EQ(BackBuffer[index], 200);
    } else {
      EXPECT_EQ(hits, 0);
    }
  });
}

// {0, 200} is index 64000, the spare byte just past the picture; {-32768, -32768} wraps to 32768,
// inside it.
INSTANTIATE_TEST_SUITE_P(Coordinates, DisplayPixel,
                         ::testing::Values(PixelCase{0, 0}, PixelCase{319, 0}, PixelCase{0, 1},
                                           PixelCase{100, 95}, PixelCase{319, 199},
                                           PixelCase{0, 200}, PixelCase{-1, 0}, PixelCase{0, -1},
                                           PixelCase{320, 210}, PixelCase{32767, 32767},
                                           PixelCase{-32768, -32768}));

struct DacCase {
  std::uint8_t index;
  std::uint8_t written[3];
  std::uint8_t read[3];
};

class DisplayDac : public Display, public ::testing::WithParamInterface<DacCase> {};

TEST_P(DisplayDac, EntryKeepsTheLowSixBitsOfEachComponent) {
  const DacCase c = GetParam();
  // 99 does not fit in six bits, so a component that GetPaletteEntry left unset would show.
  std::uint8_t red = 99, green = 99, blue = 99;
  RunAfterStartUp([&] {
    SetPaletteEntry(c.index, c.written[0], c.written[1], c.written[2]);
    GetPaletteEntry(c.index, red, green, blue);
  });
  EXPECT_EQ(red, c.read[0]);
  EXPECT_EQ(green, c.read[1]);
  EXPECT_EQ(blue, c.read[2]);
  EXPECT_EQ(pc.vga().Colours()[c.index], (machine::Rgb6{c.read[0], c.read[1], c.read[2]}));
}

// 71 is 64 + 7 and keeps 7; 64 and 128 keep 0; 255 keeps 63.
INSTANTIATE_TEST_SUITE_P(Entries, DisplayDac,
                         ::testing::Values(DacCase{12, {71, 64, 63}, {7, 0, 63}},
                                           DacCase{0, {255, 128, 1}, {63, 0, 1}},
                                           DacCase{255, {32, 33, 34}, {32, 33, 34}}));

TEST_F(Display, WritingAnEntryLeavesItsNeighbours) {
  RunAfterStartUp([&] {
    SetVideoMode(kGraphicsMode);
    const machine::Rgb6 before39 = pc.vga().Colours()[39];
    const machine::Rgb6 before41 = pc.vga().Colours()[41];
    // After three components the DAC moves on to entry 41 by itself, so the second call lands on
    // 40 again only if it sets the index anew.
    SetPaletteEntry(40, 1, 2, 3);
    SetPaletteEntry(40, 4, 5, 6);
    EXPECT_EQ(pc.vga().Colours()[39], before39);
    EXPECT_EQ(pc.vga().Colours()[40], (machine::Rgb6{4, 5, 6}));
    EXPECT_EQ(pc.vga().Colours()[41], before41);
  });
}

// Where the retrace that is on at `t`, or the next one, ends.
double RetraceEndAfter(Nanoseconds t) {
  const double frame = std::floor(static_cast<double>(t) / kFrameNs);
  const double end = frame * kFrameNs + kRetraceEndInFrameNs;
  // For t = 5 ms the answer is 13.16 ms; for 14 ms that end has passed, so the next one, 27.42 ms,
  // is returned.
  return end >= static_cast<double>(t) ? end : end + kFrameNs;
}

TEST_F(Display, RetraceWaitCalledInsideARetraceReturnsAtItsEnd) {
  Nanoseconds called = 0, returned = 0;
  // Starts true so that a run that stops early fails the last check.
  bool retraceOnAfter = true;
  RunAfterStartUp([&] {
    for (int frame = 0; frame < 3; ++frame) WaitVerticalRetrace();
    while ((machine::In8(kStatusPort) & 0x08) == 0) machine::Halt();
    for (int i = 0; i < 20; ++i) machine::In8(kStatusPort);  // well inside the pulse now
    called = host.Now();
    WaitVerticalRetrace();
    returned = host.Now();
    retraceOnAfter = (machine::In8(kStatusPort) & 0x08) != 0;
  });
  EXPECT_GE(static_cast<double>(returned), RetraceEndAfter(called));
  EXPECT_LE(static_cast<double>(returned), RetraceEndAfter(called) + 3000);
  // Two lines of 800 dots take about 63.6 µs, against 14.27 ms for a frame.
  EXPECT_LT(returned - called, 64 * machine::kMicrosecond) << "no full frame waited";
  EXPECT_FALSE(retraceOnAfter);
}

TEST_F(Display, RetraceWaitCalledWhileDrawingReturnsAfterTheNextRetrace) {
  std::vector<double> lateness;
  RunAfterStartUp([&] {
    int frame = 1;
    for (const double intoFrameMs : {1.0, 5.0, 9.0}) {
      // The targets lie 1, 5 and 9 ms into frames 1, 2 and 3: before that frame's pulse, and after
      // the previous wait has returned.
      const double target = frame++ * kFrameNs + intoFrameMs * 1e6;
      while (static_cast<double>(host.Now()) < target) machine::In8(0x3C8);  // still drawing
      const Nanoseconds called = host.Now();
      WaitVerticalRetrace();
      lateness.push_back(static_cast<double>(host.Now()) - RetraceEndAfter(called));
    }
  });
  // Without this, a run that ended early would leave fewer values and the loop below would still
  // pass.
  ASSERT_EQ(lateness.size(), 3u);
  for (const double late : lateness) {
    EXPECT_GE(late, 0.0);
    EXPECT_LE(late, 3000.0);
  }
}

TEST_F(Display, ModeSwitchesGoThroughTheFirmware) {
  RunAfterStartUp([&] {
    pc.vga().Memory()[5] = 7;
    SetPaletteEntry(1, 9, 9, 9);
    SetVideoMode(kGraphicsMode);
    EXPECT_EQ(pc.vga().Mode(), 0x13);
    EXPECT_EQ(pc.vga().Memory()[5], 0);
    // Entry 1 was 9, 9, 9 before the switch, so this colour comes from the mode switch reloading
    // the palette.
    EXPECT_EQ(pc.vga().Colours()[1], (machine::Rgb6{0, 0, 42}));
    SetVideoMode(kTextMode);
    EXPECT_EQ(pc.vga().Mode(), 0x03);
  });
}

}  // namespace
}  // namespace tour
