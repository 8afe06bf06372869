// Lines of text drawn into BackBuffer: fixed-advance strings in the two small fonts, embossed
// strings made of nine offset copies, the menu item text of every menu, and the proportional
// large title font. Nothing here presents, wraps or measures; callers place every line.
//
// Texts are std::string_view: callers pass literals and slices of their own records, and
// nothing is copied. A text of the system is a length byte and up to 255 characters, so at
// most the first kMaxTextLength characters of a view are drawn. Codes outside 32..126 draw
// nothing but still take their place in the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tour {

inline constexpr std::size_t kMaxTextLength = 255;
// Every character of a small font takes 7 glyph columns and one free column.
inline constexpr std::int16_t kSmallFontAdvance = 8;

// The bases of the five ramps of an embossed text: the upper-left rim takes edgeLight and its
// far corner cornerLight, the lower-right rim edgeShade and its far corner cornerShade.
struct OutlineColours {
  std::uint16_t cornerLight;
  std::uint16_t edgeLight;
  std::uint16_t face;
  std::uint16_t edgeShade;
  std::uint16_t cornerShade;
};

// Character k (from 0) at (x + 8k, y), value v in colour + v - 1.
void DrawText7x9(std::int16_t x, std::int16_t y, std::uint16_t colour, std::string_view text);
// The same, each pixel clipped to the screen (moving credits text).
void DrawText7x9Clipped(std::int16_t x, std::int16_t y, std::uint16_t colour,
                        std::string_view text);
void DrawText7x8(std::int16_t x, std::int16_t y, std::uint16_t colour, std::string_view text);

// Nine copies around (x, y); the face, drawn last at (x, y) itself, covers the rims.
void DrawOutlinedText7x9(std::int16_t x, std::int16_t y, const OutlineColours& colours,
                         std::string_view text);
void DrawOutlinedText7x8(std::int16_t x, std::int16_t y, const OutlineColours& colours,
                         std::string_view text);

// Menu item n owns entries 10 + 3n to 12 + 3n, the face of its text; the rims use the shared
// ramp in entries 1 to 8. Menus light and dim an item through those entries, never by
// redrawing.
void DrawMenuText(std::int16_t x, std::int16_t y, std::uint16_t item, std::string_view text);

// Font26x22, proportional: blank glyph columns take no room, two free columns follow a
// glyph, a blank space glyph leaves nine. The first inked column lands at x. Value v draws in
// base + v; the solid form draws every inked pixel in `colour`. Not clipped.
void DrawLargeText(std::int16_t x, std::int16_t y, std::uint16_t base, std::string_view text);
void DrawLargeTextSolid(std::int16_t x, std::int16_t y, std::uint8_t colour, std::string_view text);

}  // namespace tour
