#include "platform/host/sdl/screenshot.h"

#include <png.h>

#include <cstdio>
#include <string>

#include "platform/services/system_files.h"

namespace sdlhost {

namespace {

constexpr int kNumberLimit = 10000;
constexpr int kBytesPerPixel = 3;

}  // namespace

std::vector<std::uint8_t> AspectCorrectedRgb(const frames::Picture& picture) {
  const int width = picture.width * kShotPixelWidth;
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(width * picture.height * kShotPixelHeight * kBytesPerPixel));
  std::vector<std::uint8_t> row;
  for (int y = 0; y < picture.height; ++y) {
    row.clear();
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t argb = picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
      for (int i = 0; i < kShotPixelWidth; ++i) {
        row.push_back(static_cast<std::uint8_t>(argb >> 16));
        row.push_back(static_cast<std::uint8_t>(argb >> 8));
        row.push_back(static_cast<std::uint8_t>(argb));
      }
    }
    for (int i = 0; i < kShotPixelHeight; ++i) rgb.insert(rgb.end(), row.begin(), row.end());
  }
  return rgb;
}

std::filesystem::path NextScreenshotPath(const std::filesystem::path& folder,
                                         std::string_view program) {
  for (int n = 0; n < kNumberLimit; ++n) {
    char number[8];
    std::snprintf(number, sizeof number, "%04d", n);
    std::filesystem::path path = folder / (std::string(program) + "-" + number + ".png");
    std::error_code error;
    if (!std::filesystem::exists(path, error) && !error) return path;
  }
  return {};
}

bool WriteScreenshot(const std::filesystem::path& path, const frames::Picture& picture) {
  if (path.empty() || picture.width == 0) return false;
  const std::vector<std::uint8_t> rgb = AspectCorrectedRgb(picture);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width * kShotPixelWidth);
  image.height = static_cast<png_uint_32>(picture.height * kShotPixelHeight);
  image.format = PNG_FORMAT_RGB;
  std::FILE* file = tour::OpenPath(path, "wb");
  bool written =
      file != nullptr && png_image_write_to_stdio(&image, file, 0, rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  if (file != nullptr && std::fclose(file) != 0) written = false;
  if (!written) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
  return written;
}

}  // namespace sdlhost
