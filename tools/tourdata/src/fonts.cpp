#include "fonts.h"

namespace tourdata {
namespace {

bool Ink(const BaseGlyph& base, int column, int row) {
  if (column < 0 || row < 0 || column >= BaseGlyphWidth || row >= BaseGlyphHeight) return false;
  return base[std::size_t(row)][std::size_t(column)];
}

Bytes ColumnMajor(const Canvas& glyph) {
  Bytes out;
  for (int column = 0; column < glyph.width; ++column)
    for (int row = 0; row < glyph.height; ++row) out.push_back(PixelAt(glyph, column, row));
  return out;
}

template <typename MakeGlyph>
Bytes BuildFont(const BaseGlyphs& glyphs, FontShape shape, MakeGlyph make) {
  Bytes file;
  file.reserve(shape.FileBytes());
  for (const BaseGlyph& base : glyphs) {
    const Bytes record = ColumnMajor(make(base));
    file.insert(file.end(), record.begin(), record.end());
  }
  return file;
}

// Scale3x on the base glyph: every pixel becomes 3 x 3, with diagonal steps
// smoothed so the large letters keep round shoulders.
Canvas Smooth3x(const BaseGlyph& base) {
  Canvas out = MakeCanvas(BaseGlyphWidth * 3, BaseGlyphHeight * 3);
  for (int y = 0; y < BaseGlyphHeight; ++y)
    for (int x = 0; x < BaseGlyphWidth; ++x) {
      const bool a = Ink(base, x - 1, y - 1), b = Ink(base, x, y - 1), c = Ink(base, x + 1, y - 1);
      const bool d = Ink(base, x - 1, y), e = Ink(base, x, y), f = Ink(base, x + 1, y);
      const bool g = Ink(base, x - 1, y + 1), h = Ink(base, x, y + 1), i = Ink(base, x + 1, y + 1);
      const bool db = d == b && d != h && b != f;
      const bool bf = b == f && b != d && f != h;
      const bool dh = d == h && d != b && h != f;
      const bool hf = h == f && d != h && b != f;
      const bool cell[9] = {
          db ? d : e, (db && e != c) || (bf && e != a) ? b : e,
          bf ? f : e, (db && e != g) || (dh && e != a) ? d : e,
          e,          (bf && e != i) || (hf && e != c) ? f : e,
          dh ? d : e, (dh && e != i) || (hf && e != g) ? h : e,
          hf ? f : e,
      };
      for (int k = 0; k < 9; ++k)
        if (cell[k]) PutPixel(out, x * 3 + k % 3, y * 3 + k / 3, 1);
    }
  return out;
}

}  // namespace

Canvas Glyph7x9(const BaseGlyph& base) {
  // Value 1 is the face, 2 the foot of each upright stroke, 3 a shadow cast
  // down and to the right; the screens light value 1 brightest.
  Canvas glyph = MakeCanvas(Font7x9Shape.width, Font7x9Shape.height);
  for (int row = 0; row < Font7x9Shape.height; ++row)
    for (int column = 0; column < Font7x9Shape.width; ++column) {
      if (Ink(base, column, row)) {
        const bool foot = Ink(base, column, row - 1) && !Ink(base, column, row + 1);
        PutPixel(glyph, column, row, foot ? 2 : 1);
      } else if (Ink(base, column - 1, row - 1))
        PutPixel(glyph, column, row, 3);
    }
  return glyph;
}

Canvas Glyph7x8(const BaseGlyph& base) {
  // Brightest at the top, darkening down the letter, and a dark right edge
  // on every stroke so the letters read on busy pictures.
  Canvas glyph = MakeCanvas(Font7x8Shape.width, Font7x8Shape.height);
  for (int row = 0; row < Font7x8Shape.height; ++row)
    for (int column = 0; column < Font7x8Shape.width; ++column) {
      if (Ink(base, column, row))
        PutPixel(glyph, column, row, static_cast<Byte>(ShadedFontMaxValue - row * 5 / 7));
      else if (Ink(base, column - 1, row))
        PutPixel(glyph, column, row, 1);
    }
  return glyph;
}

Canvas Glyph26x22(const BaseGlyph& base) {
  const Canvas big = Smooth3x(base);
  // 24 rows become 22: the middle rows of base rows 1 and 5 go, which keeps
  // the caps tall and the descenders whole.
  constexpr int DroppedRows[] = {4, 16};
  Canvas glyph = MakeCanvas(Font26x22Shape.width, Font26x22Shape.height);
  int target = 0;
  for (int row = 0; row < big.height && target < glyph.height; ++row) {
    if (row == DroppedRows[0] || row == DroppedRows[1]) continue;
    // Upright strokes a pixel heavier than the cross strokes, as titles have.
    for (int column = 0; column <= big.width; ++column)
      if (PixelAt(big, column, row) != 0 || PixelAt(big, column - 1, row) != 0)
        PutPixel(glyph, column, target, 1);
    ++target;
  }
  // Bevel: lit from the upper left (7), shaded on the lower right (2, its
  // outer corners 1), the face between darkening from 6 to 3 down the letter.
  Canvas shaded = MakeCanvas(glyph.width, glyph.height);
  for (int row = 0; row < glyph.height; ++row)
    for (int column = 0; column < glyph.width; ++column) {
      if (PixelAt(glyph, column, row) == 0) continue;
      const bool openRight = PixelAt(glyph, column + 1, row) == 0;
      const bool openBelow = PixelAt(glyph, column, row + 1) == 0;
      Byte value = static_cast<Byte>(6 - row * 4 / glyph.height);
      if (PixelAt(glyph, column - 1, row) == 0 || PixelAt(glyph, column, row - 1) == 0)
        value = ShadedFontMaxValue;
      else if (openRight && openBelow)
        value = 1;
      else if (openRight || openBelow)
        value = 2;
      PutPixel(shaded, column, row, value);
    }
  return shaded;
}

Bytes BuildFont7x9(const BaseGlyphs& glyphs) {
  return BuildFont(glyphs, Font7x9Shape, Glyph7x9);
}
Bytes BuildFont7x8(const BaseGlyphs& glyphs) {
  return BuildFont(glyphs, Font7x8Shape, Glyph7x8);
}
Bytes BuildFont26x22(const BaseGlyphs& glyphs) {
  return BuildFont(glyphs, Font26x22Shape, Glyph26x22);
}

Canvas ReadGlyph(const Bytes& file, FontShape shape, std::size_t index) {
  Canvas glyph = MakeCanvas(shape.width, shape.height);
  const std::size_t start = index * shape.GlyphBytes();
  for (int column = 0; column < shape.width; ++column)
    for (int row = 0; row < shape.height; ++row)
      PutPixel(glyph, column, row, file.at(start + std::size_t(column * shape.height + row)));
  return glyph;
}

}  // namespace tourdata
