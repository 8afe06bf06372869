// The letter shapes of text/glyphs.txt, from which all three fonts are made,
// and the small text the pictures carry (map labels and the like).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "canvas.h"
#include "formats.h"

namespace tourdata {

inline constexpr int BaseGlyphWidth = 6;
inline constexpr int BaseGlyphHeight = 8;
using BaseGlyph = std::array<std::array<bool, BaseGlyphWidth>, BaseGlyphHeight>;  // [row][column]
using BaseGlyphs = std::array<BaseGlyph, GlyphCount>;

// Reads the glyph text; on a fault returns false with a message naming the line.
bool ParseBaseGlyphs(std::string_view text, BaseGlyphs& glyphs, std::string& error);

// The glyphs compiled into the tool; a fault in the text ends the tool.
const BaseGlyphs& EmbeddedBaseGlyphs();

// Writes text with the base glyphs at 6 pixels per character, ink in one entry.
void DrawBaseText(Canvas& canvas, int x, int y, std::string_view text, Byte ink);
int BaseTextWidth(std::string_view text);

}  // namespace tourdata
