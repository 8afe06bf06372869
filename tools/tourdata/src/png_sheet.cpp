/*
 * Builds RGB pictures in memory and writes them out through libpng's simplified interface. Indexed
 * canvases become colour in Paste, which looks up the palette and sends its pixels through the
 * clipping PutRgb; the save functions all end in WritePng.
 */
#include "png_sheet.h"

#include <png.h>

namespace tourdata {

Sheet MakeSheet(int width, int height, Rgb background) {
  Sheet sheet{width, height, {}};
  sheet.rgb.resize(std::size_t(width) * std::size_t(height) * 3);
  for (std::size_t i = 0; i < sheet.rgb.size(); i += 3) {
    // Multiplying before dividing matters: the other way round, integer division would turn every
    // component below MaxComponent into 0.
    sheet.rgb[i] = std::uint8_t(background.red * 255 / MaxComponent);
    sheet.rgb[i + 1] = std::uint8_t(background.green * 255 / MaxComponent);
    sheet.rgb[i + 2] = std::uint8_t(background.blue * 255 / MaxComponent);
  }
  return sheet;
}

void PutRgb(Sheet& sheet, int x, int y, Rgb colour) {
  // Pixels outside the sheet are dropped, so Paste may hang over an edge.
  if (x < 0 || y < 0 || x >= sheet.width || y >= sheet.height) return;
  const std::size_t at = (std::size_t(y) * std::size_t(sheet.width) + std::size_t(x)) * 3;
  sheet.rgb[at] = std::uint8_t(colour.red * 255 / MaxComponent);
  sheet.rgb[at + 1] = std::uint8_t(colour.green * 255 / MaxComponent);
  sheet.rgb[at + 2] = std::uint8_t(colour.blue * 255 / MaxComponent);
}

void Paste(Sheet& sheet, const Canvas& canvas, const Palette& palette, int x, int y, int scale,
           bool seeThrough) {
  for (int row = 0; row < canvas.height; ++row)
    for (int column = 0; column < canvas.width; ++column) {
      const Byte value = PixelAt(canvas, column, row);
      // The test is on the index, not the colour: an entry other than 0 that happens to be black
      // is still painted.
      if (seeThrough && value == 0) continue;
      for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx)
          PutRgb(sheet, x + column * scale + dx, y + row * scale + dy, palette[value]);
    }
}

namespace {

// The pixel buffer's size is not checked, so it must hold width x height pixels of the given
// format.
bool WritePng(int width, int height, png_uint_32 format, const std::uint8_t* pixels,
              const std::filesystem::path& path, std::string& error) {
  png_image image{};
  // libpng refuses the image without this version; the other fields must start zeroed.
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = format;
  // The zeros mean no conversion to 8 bits and tightly packed rows; no colour map is needed for
  // these formats.
  if (!png_image_write_to_file(&image, path.string().c_str(), 0, pixels, 0, nullptr)) {
    error = "cannot write " + path.string() + ": " + image.message;
    return false;
  }
  return true;
}

}  // namespace

bool SavePng(const Sheet& sheet, const std::filesystem::path& path, std::string& error) {
  return WritePng(sheet.width, sheet.height, PNG_FORMAT_RGB, sheet.rgb.data(), path, error);
}

bool SaveRgbaPng(int width, int height, const std::vector<std::uint8_t>& rgba,
                 const std::filesystem::path& path, std::string& error) {
  return WritePng(width, height, PNG_FORMAT_RGBA, rgba.data(), path, error);
}

bool SaveIndexedPng(const Canvas& canvas, const Palette& palette, int scale,
                    const std::filesystem::path& path, std::string& error) {
  // The canvas covers the whole sheet, so the black background never shows.
  Sheet sheet = MakeSheet(canvas.width * scale, canvas.height * scale, {});
  Paste(sheet, canvas, palette, 0, 0, scale);
  return SavePng(sheet, path, error);
}

}  // namespace tourdata
