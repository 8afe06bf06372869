/*
 * Writes a 320 x 200 picture as a screenshot and reads it back with libpng to check size, colour
 * order and block edges. The name is chosen before writing and asked for again afterwards, so the
 * test also covers how existing files steer the numbering.
 */
#include "platform/host/sdl/screenshot.h"

#include <gtest/gtest.h>
#include <png.h>

#include <fstream>

#include "platform/services/system_files.h"
#include "support/headless_test.h"

namespace sdlhost {
namespace {

TEST(Screenshot, IsTheAspectCorrectedPictureAsPngUnderTheNextFreeName) {
  tour::testing::ScratchDirectory folder;
  // Leaves a gap at 0001, so a name made from the highest number or from the count of files would
  // be wrong.
  std::ofstream(folder.Path() / "tourdemo-0000.png") << "taken";
  std::ofstream(folder.Path() / "tourdemo-0002.png") << "taken";
  const std::filesystem::path path = NextScreenshotPath(folder.Path(), "tourdemo");
  EXPECT_EQ(path.filename(), "tourdemo-0001.png");

  auto picture = std::make_unique<frames::Picture>();
  picture->width = 320;
  picture->height = 200;
  picture->pixels.fill(0xFF000000u);
  picture->pixels[0] = 0xFF102030u;
  picture->pixels[319 + 199 * 320] = 0xFFFFFFFFu;
  ASSERT_EQ(WriteScreenshot(path, *picture), "");

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, tour::TextOfPath(path).c_str()), 0);
  // Has to follow the header read, which sets the format itself, and precede PNG_IMAGE_SIZE, which
  // depends on it.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0);
  ASSERT_EQ(image.width, 1600u);   // 320 x 5
  ASSERT_EQ(image.height, 1200u);  // 200 x 6: 4:3
  const auto at = [&](int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * 1600 + static_cast<std::size_t>(x)) * 3;
    return std::array<int, 3>{rgb[i], rgb[i + 1], rgb[i + 2]};
  };
  EXPECT_EQ(at(0, 0), (std::array<int, 3>{0x10, 0x20, 0x30}));
  EXPECT_EQ(at(4, 5), (std::array<int, 3>{0x10, 0x20, 0x30}));  // the block's far corner
  EXPECT_EQ(at(5, 0), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(at(4, 6), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(at(1599, 1199), (std::array<int, 3>{255, 255, 255}));
  // 1594 / 5 is column 318 and 1194 / 6 is row 199: the black left neighbour of the white corner.
  EXPECT_EQ(at(1594, 1194), (std::array<int, 3>{0, 0, 0}));
  // The file just written has filled the gap, so 0000 to 0002 are taken.
  EXPECT_EQ(NextScreenshotPath(folder.Path(), "tourdemo").filename(), "tourdemo-0003.png");
}

}  // namespace
}  // namespace sdlhost
