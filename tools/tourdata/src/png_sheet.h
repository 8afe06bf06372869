// Full-colour PNG pictures for the preview sheets.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "canvas.h"
#include "formats.h"

namespace tourdata {

// A full-colour picture, 8 bits per component.
struct Sheet {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

Sheet MakeSheet(int width, int height, Rgb background);
void PutRgb(Sheet& sheet, int x, int y, Rgb colour);
// Pastes an indexed canvas, each pixel scale x scale; with see-through set,
// colour 0 leaves the sheet as it is.
void Paste(Sheet& sheet, const Canvas& canvas, const Palette& palette, int x, int y, int scale,
           bool seeThrough = false);
bool SavePng(const Sheet& sheet, const std::filesystem::path& path, std::string& error);
// Width x height pixels of 8-bit red, green, blue and alpha, not premultiplied.
bool SaveRgbaPng(int width, int height, const std::vector<std::uint8_t>& rgba,
                 const std::filesystem::path& path, std::string& error);
// An indexed canvas in a palette, scaled, straight to a file.
bool SaveIndexedPng(const Canvas& canvas, const Palette& palette, int scale,
                    const std::filesystem::path& path, std::string& error);

}  // namespace tourdata
