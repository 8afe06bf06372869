/*
 * Checks the software scaling of a picture into the letterbox of a window buffer. The pictures
 * carry their own pixel index as colour, so each output pixel tells which source pixel it came
 * from, and the buffers start with a marker that shows what was never written. On that basis the
 * tests count repeats, compare each pixel with a separate fixed-point calculation, and follow a
 * partial update from ChangedRows to the bands that ScaleChangedRows returns.
 */
#include "platform/host/sdl/surface_scale.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace sdlhost {
namespace {

// A picture in which every pixel differs from its neighbours.
std::unique_ptr<frames::Picture> Numbered(int width, int height) {
  auto picture = std::make_unique<frames::Picture>();
  picture->width = width;
  picture->height = height;
  for (int i = 0; i < width * height; ++i) {
    // The index stays readable in the low 24 bits: the largest picture here, 640 x 400, has 256000
    // pixels.
    picture->pixels[static_cast<std::size_t>(i)] = 0xFF000000u | static_cast<std::uint32_t>(i);
  }
  return picture;
}

// Its top byte is 12h, while Numbered's pixels have FFh there, so the marker cannot be mistaken
// for a picture pixel.
constexpr std::uint32_t kUntouched = 0x12345678;

// Takes the centre of output pixel i, with the step rounded down. That rounding decides ties: from
// 320 to 933, pixel 466 has its centre exactly at 160, but the step 22477 gives 10485520 >> 16 =
// 159.
int NearestBy16_16(int i, int from, int to) {
  const std::uint64_t step =
      (static_cast<std::uint64_t>(from) << 16) / static_cast<std::uint64_t>(to);
  return static_cast<int>((static_cast<std::uint64_t>(i) * step + step / 2) >> 16);
}

std::vector<std::uint32_t> Scaled(const frames::Picture& picture, int windowWidth,
                                  int windowHeight) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(windowWidth * windowHeight), kUntouched);
  const Rect box = Letterbox(windowWidth, windowHeight);
  ScaleIntoBox(picture, MakeScaleMaps(picture.width, picture.height, box), out, windowWidth);
  return out;
}

// How many times each of the picture's rows (or columns) is shown.
std::map<std::uint32_t, int> Repeats(const std::vector<std::uint32_t>& out, int count, int step,
                                     int first, int stride, int picturePitch) {
  std::map<std::uint32_t, int> repeats;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t index = out[static_cast<std::size_t>(first + i * step)] & 0xFFFFFF;
    // A stride of 1 asks for the column, and another value for the row: with a pitch of 320, index
    // 645 is column 5 of row 2.
    ++repeats[stride == 1 ? index % static_cast<std::uint32_t>(picturePitch)
                          : index / static_cast<std::uint32_t>(picturePitch)];
  }
  return repeats;
}

TEST(SurfaceScale, WholeFactorsRepeatEveryPixelAlikeAndFractionsByOneMoreAtMost) {
  struct Case {
    int pictureWidth, pictureHeight, windowWidth, windowHeight;
    int fewestColumns, mostColumns, fewestRows, mostRows;
  };
  const Case cases[] = {
      {320, 200, 320, 240, 1, 1, 1, 2},    // 1x: every fifth row twice
      {320, 200, 960, 720, 3, 3, 3, 4},    // 720 / 200 = 3.6
      {320, 200, 1600, 1200, 5, 5, 6, 6},  // the screenshot's 5 x 6, exact
      {640, 400, 1280, 960, 2, 2, 2, 3},   // the text screen
      {320, 200, 1000, 700, 2, 3, 3, 4},   // bars left and right: 933 x 700
  };
  for (const Case& c : cases) {
    const auto picture = Numbered(c.pictureWidth, c.pictureHeight);
    const std::vector<std::uint32_t> out = Scaled(*picture, c.windowWidth, c.windowHeight);
    const Rect box = Letterbox(c.windowWidth, c.windowHeight);
    // Sampling starts at the box's top left, since a bar would yield the marker instead of an
    // index.
    const int origin = box.y * c.windowWidth + box.x;
    const auto columns = Repeats(out, box.width, 1, origin, 1, c.pictureWidth);
    const auto rows =
        Repeats(out, box.height, c.windowWidth, origin, c.pictureWidth, c.pictureWidth);
    // A skipped column would have no entry in the map, so the limits below could not notice it;
    // the size does.
    ASSERT_EQ(columns.size(), static_cast<std::size_t>(c.pictureWidth)) << c.windowWidth;
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.pictureHeight)) << c.windowWidth;
    for (const auto& [column, times] : columns) {
      EXPECT_GE(times, c.fewestColumns) << c.windowWidth << " column " << column;
      EXPECT_LE(times, c.mostColumns) << c.windowWidth << " column " << column;
    }
    for (const auto& [row, times] : rows) {
      EXPECT_GE(times, c.fewestRows) << c.windowWidth << " row " << row;
      EXPECT_LE(times, c.mostRows) << c.windowWidth << " row " << row;
    }
  }
}

TEST(SurfaceScale, EveryPixelOfTheBoxIsItsNearestAndNothingOutsideIsTouched) {
  const auto picture = Numbered(320, 200);
  // The first has bars at the sides, the second above and below, and the third is no whole
  // multiple of the picture.
  for (const auto& [width, height] : {std::pair{1000, 700}, {1280, 1024}, {641, 481}}) {
    const std::vector<std::uint32_t> out = Scaled(*picture, width, height);
    const Rect box = Letterbox(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::uint32_t got = out[static_cast<std::size_t>(y * width + x)];
        const bool inside =
            x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
        if (!inside) {
          ASSERT_EQ(got, kUntouched) << width << "x" << height << " at " << x << "," << y;
          continue;
        }
        // The picture's pixel under the centre of this one, stepped as SDL's renderer steps
        // (16.16 fixed point), which decides a centre on the edge between two.
        const int px = NearestBy16_16(x - box.x, 320, box.width);
        const int py = NearestBy16_16(y - box.y, 200, box.height);
        ASSERT_EQ(got, picture->pixels[static_cast<std::size_t>(py * 320 + px)])
            << width << "x" << height << " at " << x << "," << y;
      }
    }
  }
}

TEST(SurfaceScale, OnlyTheRowsShowingChangedRowsAreWrittenAndSent) {
  const auto before = Numbered(320, 200);
  auto now = Numbered(320, 200);
  now->pixels[0] = 1;               // row 0
  now->pixels[320 * 10 + 5] = 1;    // row 10
  now->pixels[320 * 11 + 319] = 1;  // row 11
  std::vector<std::uint8_t> changed;
  // The list is the input of ScaleChangedRows below, so a wrong count stops the test here.
  ASSERT_EQ(ChangedRows(*before, *now, changed), 3);

  const Rect box = Letterbox(960, 720);  // 3.6 rows a row
  std::vector<std::uint32_t> out(960 * 720, kUntouched);
  const std::vector<Rect> bands =
      ScaleChangedRows(*now, MakeScaleMaps(320, 200, box), changed, out, 960);
  // Rows 0 and 10-11 of the picture are rows 0-3 and 36-43 of the box (3 or 4 each).
  const std::vector<Rect> expected = {{0, 0, 960, 4}, {0, 36, 960, 7}};
  // Row 0 covers the centres below 3.6, so y 0 to 3. Rows 10 and 11 cover those from 36 to 43.2,
  // so y 36 to 42, and being neighbours they share one band.
  EXPECT_EQ(bands, expected);
  for (int y = 0; y < 720; ++y) {
    const bool inBand = y < 4 || (y >= 36 && y < 43);
    // Column 0 is enough to tell: a row in a band is written across its full width, even where the
    // picture's pixel did not change.
    EXPECT_EQ(out[static_cast<std::size_t>(y * 960)] != kUntouched, inBand) << "row " << y;
  }
  // Picture column 5 at three output columns each fills 15 to 17, and 36 is the first output row
  // of picture row 10.
  EXPECT_EQ(out[36 * 960 + 15], 1u);  // the changed pixel, three columns wide
  EXPECT_EQ(out[36 * 960 + 17], 1u);

  auto text = Numbered(640, 400);
  // The same list is used again, so it must grow from 200 rows to 400.
  EXPECT_EQ(ChangedRows(*before, *text, changed), 400);  // another size: every row
}

TEST(SurfaceScale, AnOutputTooSmallForTheBoxIsLeftAlone) {
  const auto picture = Numbered(320, 200);
  std::vector<std::uint32_t> out(100, kUntouched);
  // The maps and the pitch describe 960 x 720, but the buffer holds 100 pixels. Nothing may be
  // written, not even the part that would fit.
  ScaleIntoBox(*picture, MakeScaleMaps(320, 200, Letterbox(960, 720)), out, 960);
  EXPECT_EQ(out, std::vector<std::uint32_t>(100, kUntouched));
}

}  // namespace
}  // namespace sdlhost
