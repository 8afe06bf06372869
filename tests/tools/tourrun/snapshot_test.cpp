/*
 * Checks the files a script's snap command writes by running small drawing bodies through
 * RunUnderScript and reading the results back from the scratch directory. One test compares the
 * picture, palette and screen files with values computed from the same formulas that drew them.
 * The other runs one script twice over a time-dependent frame loop and expects identical bytes.
 * Both depend on the body still running when the snap falls due.
 */
#include "platform/host/snapshot/snapshot.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "input/keyboard.h"
#include "scripted_run.h"
#include "support/headless_test.h"
#include "timing/timer.h"
#include "video/display.h"

namespace tourrun {
namespace {

using machine::kMillisecond;
using testing::HaltUntil;
using testing::RunUnderScript;
using tour::testing::ScratchDirectory;

// A file that can't be opened gives an empty vector, which the callers' size and emptiness checks
// then catch.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Picture {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgb;
};

// Width and height are set only after a full decode, so a failure at either stage returns 0 by 0
// and fails the caller's size assertion.
Picture DecodePng(const std::vector<std::uint8_t>& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Picture picture;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return picture;
  // Must come before PNG_IMAGE_SIZE, which depends on the format: three bytes a pixel here.
  image.format = PNG_FORMAT_RGB;
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  picture.width = image.width;
  picture.height = image.height;
  return picture;
}

// Six 6-bit levels and what they look like in 8 bits: (c << 2) | (c >> 4), worked by hand.
constexpr std::array<std::uint8_t, 6> kLevels = {0, 1, 16, 32, 47, 63};
// For example, 47 gives 188 | 2 = 190, and 63 gives 252 | 3 = 255.
constexpr std::array<std::uint8_t, 6> kShown = {0, 4, 65, 130, 190, 255};

TEST(Snapshot, FilesShowTheDisplayAndTheDacAtTheirTime) {
  ScratchDirectory directory;
  std::filesystem::create_directory("snaps");
  // The snap falls due at 50 ms, while the body halts until 100 ms with its picture already
  // presented.
  const testing::ScriptedRun run = RunUnderScript("wait 50 ms\nsnap shot\n", {"snaps"}, [] {
    tour::SetVideoMode(tour::kGraphicsMode);
    for (std::uint8_t i = 0; i < 6; ++i) {
      // Rotating the levels gives each entry three different channels, so swapped channels would
      // show: entry 4 is 47, 63, 0.
      tour::SetPaletteEntry(i, kLevels[i], kLevels[(i + 1) % 6], kLevels[(i + 2) % 6]);
    }
    for (std::int16_t y = 0; y < tour::kScreenHeight; ++y) {
      for (std::int16_t x = 0; x < tour::kScreenWidth; ++x) {
        tour::PutPixel(x, y, static_cast<std::uint8_t>((x + 2 * y) % 6));
      }
    }
    tour::PresentBackBuffer();
    HaltUntil(100 * kMillisecond);
  });
  ASSERT_EQ(run.status, 0);
  EXPECT_FALSE(std::filesystem::exists("snaps/shot.txt"));  // text only from the text mode

  const Picture picture = DecodePng(ReadBytes("snaps/shot.png"));
  ASSERT_EQ(picture.width, 320u);
  ASSERT_EQ(picture.height, 200u);
  const std::vector<std::uint8_t> screen = ReadBytes("snaps/shot.scr");
  ASSERT_EQ(screen.size(), 64000u);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const int index = (x + 2 * y) % 6;
      // Pixel (1, 1) is byte 321 of the screen file and starts at byte 963 of the RGB data; its
      // index is 3.
      const std::size_t at = static_cast<std::size_t>(y * 320 + x);
      ASSERT_EQ(screen[at], index) << x << "," << y;
      ASSERT_EQ(picture.rgb[at * 3 + 0], kShown[index]) << x << "," << y;
      ASSERT_EQ(picture.rgb[at * 3 + 1], kShown[(index + 1) % 6]) << x << "," << y;
      ASSERT_EQ(picture.rgb[at * 3 + 2], kShown[(index + 2) % 6]) << x << "," << y;
    }
  }
  const std::vector<std::uint8_t> palette = ReadBytes("snaps/shot.pal");
  // 256 entries of three bytes, holding the 6-bit levels as set, not the widened ones of the PNG.
  ASSERT_EQ(palette.size(), 768u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(palette[i * 3 + 0], kLevels[i]) << i;
    EXPECT_EQ(palette[i * 3 + 1], kLevels[(i + 1) % 6]) << i;
    EXPECT_EQ(palette[i * 3 + 2], kLevels[(i + 2) % 6]) << i;
  }
}

// A frame loop whose picture depends on time and on a held key.
void DrawFramesUntil(Nanoseconds end) {
  tour::SetTimerRate(tour::kFastTimerRate);
  tour::SetVideoMode(tour::kGraphicsMode);
  int frame = 0;
  while (machine::Machine::Current().host().Now() < end) {
    const std::uint8_t held = tour::KeyDown[tour::kScanRight];
    // The remainder keeps red within 6 bits, and its change from frame to frame makes a snap taken
    // one frame off differ. A held value of 1 turns green from 0 to 63 and the pixel's index from
    // 1 to 2.
    tour::SetPaletteEntry(1, static_cast<std::uint8_t>(frame % 64), held * 63, 20);
    tour::PutPixel(static_cast<std::int16_t>(frame % 320), 100,
                   static_cast<std::uint8_t>(1 + held));
    tour::PresentBackBuffer();
    tour::WaitVerticalRetrace();
    ++frame;
  }
}

TEST(Snapshot, TheSameScriptGivesTheSameBytesEveryRun) {
  // Both snaps fall well before the loop's end at 2 s, the second a little after 700 ms.
  const char* script =
      "wait 100 ms\npress Right\nwait 2 frames\nsnap held\n"
      "wait 600 ms\nrelease Right\nwait 7 frames\nsnap free\n";
  std::vector<std::vector<std::uint8_t>> files[2];
  for (auto& run : files) {
    ScratchDirectory directory;
    ASSERT_EQ(RunUnderScript(script, {}, [] { DrawFramesUntil(2 * machine::kSecond); }).status, 0);
    for (const char* name :
         {"held.png", "held.pal", "held.scr", "free.png", "free.pal", "free.scr"}) {
      run.push_back(ReadBytes(name));
      ASSERT_FALSE(run.back().empty()) << name;
    }
  }
  // Each run's list holds the three held files at 0 to 2 and the free ones at 3 to 5, so index n
  // pairs with n + 3 below.
  EXPECT_EQ(files[0], files[1]);
  // The two moments look different, so equal runs are not equal by accident.
  EXPECT_NE(files[0][0], files[0][3]);
  EXPECT_NE(files[0][1], files[0][4]);
  EXPECT_NE(files[0][2], files[0][5]);
}

}  // namespace
}  // namespace tourrun
