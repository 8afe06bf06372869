// The sizes and layouts of the game's data files, shared by every drawer in
// tourdata and by its tests.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tourdata {

using Byte = std::uint8_t;
using Bytes = std::vector<Byte>;

// One colour entry as the display takes it: three 6-bit components.
struct Rgb {
  Byte red = 0;
  Byte green = 0;
  Byte blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr std::size_t PaletteEntries = 256;
inline constexpr Byte MaxComponent = 63;
using Palette = std::array<Rgb, PaletteEntries>;
inline constexpr std::size_t PaletteBytes = PaletteEntries * 3;

inline constexpr int ScreenWidth = 320;
inline constexpr int ScreenHeight = 200;
inline constexpr std::size_t ScreenBytes = std::size_t{ScreenWidth} * ScreenHeight;
using ScreenPixels = std::array<Byte, ScreenBytes>;

// A full-screen image file: palette, pixels, one trailing byte never shown.
inline constexpr std::size_t ImageFileBytes = PaletteBytes + ScreenBytes + 1;
static_assert(ImageFileBytes == 64769);

// Tiles, the hero and the rain drops are all 20 x 20 pictures.
inline constexpr int CellSize = 20;
inline constexpr std::size_t PictureBytes = std::size_t{CellSize} * CellSize;
using Picture = std::array<Byte, PictureBytes>;
static_assert(PictureBytes == 400);

inline constexpr std::size_t HeroPictures = 12;
inline constexpr std::size_t RainPictures = 12;
inline constexpr std::size_t TileCount = 256;
inline constexpr std::size_t HeroFileBytes = HeroPictures * PictureBytes;
inline constexpr std::size_t RainFileBytes = RainPictures * PictureBytes;
inline constexpr std::size_t TileSetFileBytes = TileCount * PictureBytes;
static_assert(HeroFileBytes == 4800 && RainFileBytes == 4800 && TileSetFileBytes == 102400);

inline constexpr int MapSide = 180;
inline constexpr std::size_t MapLayerBytes = std::size_t{MapSide} * MapSide;
inline constexpr std::size_t MapFileBytes = 2 * MapLayerBytes;
static_assert(MapFileBytes == 64800);

// Map cells are stored column by column.
constexpr std::size_t MapOffset(int column, int row) {
  return static_cast<std::size_t>(column) * MapSide + static_cast<std::size_t>(row);
}

// Attribute layer values: 1 blocks, even 2..30 is a door, door + 1 its marker.
inline constexpr Byte AttributeWalk = 0;
inline constexpr Byte AttributeBlocked = 1;
inline constexpr Byte FirstDoorCode = 2;
inline constexpr Byte LastDoorCode = 30;
constexpr bool IsDoorCode(Byte value) {
  return value >= FirstDoorCode && value <= LastDoorCode && value % 2 == 0;
}
constexpr bool IsMarkerCode(Byte value) {
  return value >= FirstDoorCode + 1 && value <= LastDoorCode + 1 && value % 2 == 1;
}

inline constexpr int StartColumn = 19;
inline constexpr int StartRow = 23;
// The view reads five cells around the hero, so everything he can reach keeps
// clear of the map's edges.
inline constexpr int ReachMinColumn = 5;
inline constexpr int ReachMaxColumn = 174;
inline constexpr int ReachMinRow = 5;
inline constexpr int ReachMaxRow = 175;

// Panels: raw pixels, no palette.
inline constexpr int SlotBoxWidth = 220;
inline constexpr int SlotBoxHeight = 30;
inline constexpr int TextBoxWidth = 310;
inline constexpr int TextBoxHeight = 60;
inline constexpr int FrameBarLong = 220;  // top and bottom bars: 20 rows of 220
inline constexpr int FrameBarShort = 20;  // side bars: 160 rows of 20
inline constexpr int FrameSideRows = 160;
inline constexpr int MenuPanelWidth = 100;
inline constexpr int MenuPanelHeight = 200;
inline constexpr int MenuPanelBarRows = 5;  // the bars the panel animations move
inline constexpr std::size_t SlotBoxBytes = std::size_t{SlotBoxWidth} * SlotBoxHeight;
inline constexpr std::size_t TextBoxBytes = std::size_t{TextBoxWidth} * TextBoxHeight;
inline constexpr std::size_t OverlayBytes = 2 * std::size_t{FrameBarLong} * CellSize +
                                            2 * std::size_t{FrameBarShort} * FrameSideRows +
                                            std::size_t{MenuPanelWidth} * MenuPanelHeight;
static_assert(SlotBoxBytes == 6600 && TextBoxBytes == 18600 && OverlayBytes == 35200);

// Fonts: 95 glyphs, codes 32..126, each stored column by column.
inline constexpr int FirstGlyphCode = 32;
inline constexpr int LastGlyphCode = 126;
inline constexpr std::size_t GlyphCount = LastGlyphCode - FirstGlyphCode + 1;

struct FontShape {
  int width;
  int height;
  constexpr std::size_t GlyphBytes() const { return std::size_t(width) * std::size_t(height); }
  constexpr std::size_t FileBytes() const { return GlyphBytes() * GlyphCount; }
};
inline constexpr FontShape Font7x9Shape{7, 9};
inline constexpr FontShape Font7x8Shape{7, 8};
inline constexpr FontShape Font26x22Shape{26, 22};
static_assert(Font7x9Shape.FileBytes() == 5985 && Font7x8Shape.FileBytes() == 5320 &&
              Font26x22Shape.FileBytes() == 54340);
// Small fonts draw value v in base + v - 1 with values 1..3 (7x9) or 1..7; the
// large font shades with 1..7.
inline constexpr Byte Font7x9MaxValue = 3;
inline constexpr Byte ShadedFontMaxValue = 7;

}  // namespace tourdata
