// The 8x16 font the hosts draw mode 3's text screen with: our own glyphs for codes 32 to
// 126; every other code is blank.
#pragma once

#include <cstdint>

namespace frames {

// Line `line` (0-15, from the top) of the glyph for `code`: bit 7 is the leftmost pixel.
std::uint8_t GlyphLine(std::uint8_t code, int line);

}  // namespace frames
