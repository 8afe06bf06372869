/*
 * Builds strings out of single glyphs in two ways. The small fonts step a fixed 8 pixels per
 * character through a glyph function passed as a pointer, so plain, clipped and outlined text
 * share one loop; outlined text runs that loop nine times with shifted origins. The large font is
 * drawn here directly, since its spacing depends on which columns hold ink. The font in use must
 * be loaded first, because glyphs of an empty bank are skipped without any error.
 */
#include "text/text_drawing.h"

#include <array>

#include "text/fonts.h"
#include "video/display.h"

namespace tour {

namespace {

using GlyphOperation = void (*)(std::int16_t, std::int16_t, std::uint16_t, std::uint8_t);

// The member pointer names which ramp a copy takes, so one constant table serves any set of
// OutlineColours.
struct OutlineCopy {
  std::int8_t dx;
  std::int8_t dy;
  std::uint16_t OutlineColours::*colour;
};

// Later copies cover earlier ones where their ink meets; the face comes last.
constexpr std::array<OutlineCopy, 9> kOutlineCopies{{
    {+1, -1, &OutlineColours::edgeLight},
    {-1, +1, &OutlineColours::edgeShade},
    {-1, -1, &OutlineColours::cornerLight},
    {+1, +1, &OutlineColours::cornerShade},
    {0, +1, &OutlineColours::edgeShade},
    {+1, 0, &OutlineColours::edgeShade},
    {0, -1, &OutlineColours::edgeLight},
    {-1, 0, &OutlineColours::edgeLight},
    {0, 0, &OutlineColours::face},
}};

// The menus' rim ramp: entries 1 to 9 grow brighter, so the text is lit from the upper left.
constexpr std::uint16_t kMenuCornerLight = 6;
constexpr std::uint16_t kMenuEdgeLight = 5;
constexpr std::uint16_t kMenuEdgeShade = 2;
constexpr std::uint16_t kMenuCornerShade = 1;
// Item 2, for example, has its face base at 10 + 3 * 2 = 16 and owns entries 16 to 18.
constexpr std::uint16_t kFirstMenuItemEntry = 10;
constexpr std::uint16_t kEntriesPerMenuItem = 3;

// Before column 0 of a character the pen moves 2 (7 for a space); before a later column 1,
// only when the column before it had ink.
constexpr int kLargePenStart = -2;
constexpr int kLargeSpaceGap = 5;

enum class LargeInk { kRamp, kSolid };

// A shorter or empty view comes back unchanged, and no characters are copied.
std::string_view Limited(std::string_view text) {
  return text.substr(0, kMaxTextLength);
}

// Coordinates are 16-bit: a position past the range wraps, as it did on the PC.
std::int16_t Offset(std::int16_t origin, int delta) {
  return static_cast<std::int16_t>(origin + delta);
}

void DrawFixedAdvance(GlyphOperation drawGlyph, std::int16_t x, std::int16_t y,
                      std::uint16_t colour, std::string_view text) {
  int advance = 0;
  for (const char c : Limited(text)) {
    // The cast keeps codes above 127 from turning negative where char is signed; they then fail
    // the glyph range check.
    drawGlyph(Offset(x, advance), y, colour, static_cast<std::uint8_t>(c));
    advance += kSmallFontAdvance;
  }
}

void DrawOutlined(GlyphOperation drawGlyph, std::int16_t x, std::int16_t y,
                  const OutlineColours& colours, std::string_view text) {
  // The whole string is drawn once per copy, not character by character. Neighbouring rims share
  // the free column: the +1 copy puts glyph column 6 at 7, and the next character's -1 copy puts
  // its column 0 at 8 - 1 = 7, so the table order decides which shows.
  for (const OutlineCopy& copy : kOutlineCopies) {
    DrawFixedAdvance(drawGlyph, Offset(x, copy.dx), Offset(y, copy.dy), colours.*copy.colour, text);
  }
}

void DrawLarge(std::int16_t x, std::int16_t y, std::uint16_t colour, LargeInk ink,
               std::string_view text) {
  const std::uint8_t height = kFont26x22Layout.height;
  int pen = kLargePenStart;
  for (const char c : Limited(text)) {
    const auto code = static_cast<std::uint8_t>(c);
    // A code without a glyph spaces like a blank glyph.
    const std::span<const std::uint8_t> record = GlyphRecord(Font26x22, kFont26x22Layout, code);
    // Starting as true makes column 0 move the pen by one more. For the first character that gives
    // -2 + 1 + 1 = 0, so its ink begins at x.
    bool columnBeforeInked = true;
    pen += 1;
    if (code == ' ') pen += kLargeSpaceGap;
    for (int col = 0; col < kFont26x22Layout.width; ++col) {
      // A blank column does not move the pen on, so gaps inside a glyph close up. With ink in
      // columns 0 to 4 at pen 0 to 4, column 5 moves the pen to 5 and the remaining blanks leave
      // it there; the next character starts at 7.
      if (columnBeforeInked) pen += 1;
      columnBeforeInked = false;
      if (record.empty()) continue;
      for (int row = 0; row < height; ++row) {
        const std::uint8_t value = record[static_cast<std::size_t>(col * height + row)];
        if (value == 0) continue;
        columnBeforeInked = true;
        // There is no - 1 here as in the small fonts: base 10 with value 1 gives entry 11.
        const auto pixel =
            static_cast<std::uint8_t>(ink == LargeInk::kRamp ? colour + value : colour);
        PutPixel(Offset(x, pen), Offset(y, row), pixel);
      }
    }
  }
}

}  // namespace

void DrawText7x9(std::int16_t x, std::int16_t y, std::uint16_t colour, std::string_view text) {
  DrawFixedAdvance(DrawGlyph7x9, x, y, colour, text);
}

void DrawText7x9Clipped(std::int16_t x, std::int16_t y, std::uint16_t colour,
                        std::string_view text) {
  DrawFixedAdvance(DrawGlyph7x9Clipped, x, y, colour, text);
}

void DrawText7x8(std::int16_t x, std::int16_t y, std::uint16_t colour, std::string_view text) {
  DrawFixedAdvance(DrawGlyph7x8, x, y, colour, text);
}

void DrawOutlinedText7x9(std::int16_t x, std::int16_t y, const OutlineColours& colours,
                         std::string_view text) {
  DrawOutlined(DrawGlyph7x9, x, y, colours, text);
}

void DrawOutlinedText7x8(std::int16_t x, std::int16_t y, const OutlineColours& colours,
                         std::string_view text) {
  DrawOutlined(DrawGlyph7x8, x, y, colours, text);
}

// Only the face depends on the item; the rim bases are the same for every item, so changing a rim
// entry alters all menu text at once.
void DrawMenuText(std::int16_t x, std::int16_t y, std::uint16_t item, std::string_view text) {
  const OutlineColours colours{
      .cornerLight = kMenuCornerLight,
      .edgeLight = kMenuEdgeLight,
      .face = static_cast<std::uint16_t>(kFirstMenuItemEntry + kEntriesPerMenuItem * item),
      .edgeShade = kMenuEdgeShade,
      .cornerShade = kMenuCornerShade,
  };
  DrawOutlinedText7x9(x, y, colours, text);
}

void DrawLargeText(std::int16_t x, std::int16_t y, std::uint16_t base, std::string_view text) {
  DrawLarge(x, y, base, LargeInk::kRamp, text);
}

void DrawLargeTextSolid(std::int16_t x, std::int16_t y, std::uint8_t colour,
                        std::string_view text) {
  DrawLarge(x, y, colour, LargeInk::kSolid, text);
}

}  // namespace tour
