/*
 * Reads whole font files into heap banks and draws single glyphs from them pixel by pixel. A load
 * sizes its block from the FontLayout and the release hands back the same computed size, so both
 * must use the same layout. Drawing goes through GlyphRecord, which turns a bank and a code into a
 * bounded slice, or an empty one that draws nothing.
 */
#include "text/fonts.h"

#include "platform/services/files.h"
#include "platform/services/memory.h"
#include "video/display.h"

namespace tour {

std::uint8_t* Font7x9 = nullptr;
std::uint8_t* Font7x8 = nullptr;
std::uint8_t* Font26x22 = nullptr;

namespace {

enum class Clipping { kNone, kToScreen };

// Every operation is checked, so the fatal report names the font's loader and file.
void LoadFont(std::uint8_t*& bank, const FontLayout& layout, std::string_view operation) {
  const std::size_t bytes = layout.FileBytes();
  // The old value of the bank is overwritten unseen, so a font has to be freed before it is loaded
  // again.
  bank = AllocateBlock(bytes);
  ReadCheckedRecord(layout.fileName, std::span<std::uint8_t>(bank, bytes), operation);
}

// The bank is emptied so that a glyph drawn after the release draws nothing instead of
// reading a block that is no longer ours.
void FreeFont(std::uint8_t*& bank, const FontLayout& layout) {
  ReleaseBlock(bank, layout.FileBytes());
  bank = nullptr;
}

bool OnScreen(int x, int y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

void DrawSmallGlyph(const std::uint8_t* bank, const FontLayout& layout, std::int16_t x,
                    std::int16_t y, std::uint16_t colour, std::uint8_t code, Clipping clipping) {
  const std::span<const std::uint8_t> record = GlyphRecord(bank, layout, code);
  if (record.empty()) return;
  for (int col = 0; col < layout.width; ++col) {
    for (int row = 0; row < layout.height; ++row) {
      // Records are stored by column: in the 7x9 font, column 2, row 3 is byte 2 * 9 + 3 = 21.
      const std::uint8_t value = record[static_cast<std::size_t>(col * layout.height + row)];
      if (value == 0) continue;
      const int pixelX = x + col;
      const int pixelY = y + row;
      // The test has to come before PutPixel, which would wrap the pixel instead of dropping it:
      // (320, 0) would appear at the left edge of row 1.
      if (clipping == Clipping::kToScreen && !OnScreen(pixelX, pixelY)) continue;
      PutPixel(static_cast<std::int16_t>(pixelX), static_cast<std::int16_t>(pixelY),
               static_cast<std::uint8_t>(colour + value - 1));
    }
  }
}

}  // namespace

void LoadFont7x9() {
  LoadFont(Font7x9, kFont7x9Layout, "LoadFont7x9");
}
void FreeFont7x9() {
  FreeFont(Font7x9, kFont7x9Layout);
}
void LoadFont7x8() {
  LoadFont(Font7x8, kFont7x8Layout, "LoadFont7x8");
}
void FreeFont7x8() {
  FreeFont(Font7x8, kFont7x8Layout);
}
void LoadFont26x22() {
  LoadFont(Font26x22, kFont26x22Layout, "LoadFont26x22");
}
void FreeFont26x22() {
  FreeFont(Font26x22, kFont26x22Layout);
}

std::span<const std::uint8_t> GlyphRecord(const std::uint8_t* bank, const FontLayout& layout,
                                          std::uint8_t code) {
  // The range check also keeps the subtraction below from going negative.
  if (bank == nullptr || code < kFirstGlyphCode || code > kLastGlyphCode) return {};
  const std::size_t bytes = layout.RecordBytes();
  // In the 7x9 font a record is 63 bytes, so 'A' (65) starts at (65 - 32) * 63 = 2079.
  return {bank + (code - kFirstGlyphCode) * bytes, bytes};
}

void DrawGlyph7x9(std::int16_t x, std::int16_t y, std::uint16_t colour, std::uint8_t code) {
  DrawSmallGlyph(Font7x9, kFont7x9Layout, x, y, colour, code, Clipping::kNone);
}

void DrawGlyph7x9Clipped(std::int16_t x, std::int16_t y, std::uint16_t colour, std::uint8_t code) {
  DrawSmallGlyph(Font7x9, kFont7x9Layout, x, y, colour, code, Clipping::kToScreen);
}

void DrawGlyph7x8(std::int16_t x, std::int16_t y, std::uint16_t colour, std::uint8_t code) {
  DrawSmallGlyph(Font7x8, kFont7x8Layout, x, y, colour, code, Clipping::kNone);
}

}  // namespace tour
