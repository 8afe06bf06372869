// The three bitmap fonts: their banks, load and release, and the drawing of one glyph of a
// small font into BackBuffer. Screens load the fonts they draw with and release them before
// they return; text_drawing builds strings, outlines and the large title font on top.
//
// A font file is 95 glyph records, codes 32 to 126 in order, no header. A record is one byte
// per pixel, column by column from the left, each column top to bottom. Pixel value 0 is
// transparent; value v of a small font draws in base + v - 1 (value 1 is the caller's colour),
// of the large font in base + v, keeping the low 8 bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tour {

inline constexpr std::uint8_t kFirstGlyphCode = 32;
inline constexpr std::uint8_t kLastGlyphCode = 126;
inline constexpr std::size_t kGlyphCount = kLastGlyphCode - kFirstGlyphCode + 1;

struct FontLayout {
  std::string_view fileName;
  std::uint8_t width;
  std::uint8_t height;

  constexpr std::size_t RecordBytes() const { return std::size_t{width} * height; }
  constexpr std::size_t FileBytes() const { return RecordBytes() * kGlyphCount; }
};

inline constexpr FontLayout kFont7x9Layout{"CL7X9.Fnt", 7, 9};
inline constexpr FontLayout kFont7x8Layout{"CL7X8.Fnt", 7, 8};
inline constexpr FontLayout kFont26x22Layout{"BW26X22.Fnt", 26, 22};
static_assert(kFont7x9Layout.FileBytes() == 5985);
static_assert(kFont7x8Layout.FileBytes() == 5320);
static_assert(kFont26x22Layout.FileBytes() == 54340);

// Each bank refers to a block of exactly its file's size while loaded, and to nothing
// otherwise. Callers pair every load with its release.
extern std::uint8_t* Font7x9;
extern std::uint8_t* Font7x8;
extern std::uint8_t* Font26x22;

// A missing, unreadable or short file is a fatal error ("LoadFont7x9 (CL7X9.Fnt)").
void LoadFont7x9();
void FreeFont7x9();
void LoadFont7x8();
void FreeFont7x8();
void LoadFont26x22();
void FreeFont26x22();

// The record of `code` in `bank`; empty for a code without a glyph or a bank never loaded.
std::span<const std::uint8_t> GlyphRecord(const std::uint8_t* bank, const FontLayout& layout,
                                          std::uint8_t code);

// One glyph with its top-left pixel at (x, y). The unclipped forms go through PutPixel, which
// never writes outside BackBuffer (off-screen pixels wrap as its 16-bit index does); the
// clipped form drops every pixel outside 0..319 x 0..199. Codes outside 32..126 draw nothing.
void DrawGlyph7x9(std::int16_t x, std::int16_t y, std::uint16_t colour, std::uint8_t code);
void DrawGlyph7x9Clipped(std::int16_t x, std::int16_t y, std::uint16_t colour, std::uint8_t code);
void DrawGlyph7x8(std::int16_t x, std::int16_t y, std::uint16_t colour, std::uint8_t code);

}  // namespace tour
