// The three font files, made from the base glyphs: the 7x9 text face with a
// bevel and shadow, the 7x8 face shaded top to bottom, and the 26x22 title face.
#pragma once

#include "canvas.h"
#include "formats.h"
#include "glyphs.h"

namespace tourdata {

// One glyph as a width x height canvas of pixel values (0 = no ink).
Canvas Glyph7x9(const BaseGlyph& base);
Canvas Glyph7x8(const BaseGlyph& base);
Canvas Glyph26x22(const BaseGlyph& base);

// Whole files: 95 glyph records, each stored column by column.
Bytes BuildFont7x9(const BaseGlyphs& glyphs);
Bytes BuildFont7x8(const BaseGlyphs& glyphs);
Bytes BuildFont26x22(const BaseGlyphs& glyphs);

// Reads glyph `index` (0 = space) of a font file back into a canvas.
Canvas ReadGlyph(const Bytes& file, FontShape shape, std::size_t index);

}  // namespace tourdata
