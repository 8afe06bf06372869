/*
 * Writes the PNG sheets for looking over the generated data, and rebuilds the palettes that data
 * is seen in. WritePreviewSheets makes the folder, then calls the sheet writers one after another
 * until one fails. The writers draw the pictures again from code rather than read a written pack,
 * and colour them through ScreenPalette, SlotMenuPalette or MirrorWalkPalette. ScreenPalette and
 * SetMenuItemColours also serve the composed screens, so a changed entry shows in both sets.
 */
#include "preview_sheets.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "data_pack.h"
#include "fonts.h"
#include "glyphs.h"
#include "image_palette.h"
#include "panels.h"
#include "png_sheet.h"
#include "preview_screens.h"
#include "sprites.h"
#include "tiles.h"
#include "town_map.h"
#include "walk_palette.h"

namespace tourdata {
namespace {

// Takes a plain function pointer, so lambdas passed here cannot capture. Nothing checks that first
// + count fits the palette.
void SetEntries(Palette& palette, int first, int count, Rgb (*colour)(int k)) {
  for (int k = 0; k < count; ++k) palette[std::size_t(first + k)] = colour(k);
}

// The menu item faces as the menus leave them: all dim but the one lit.
void SetMenuItems(Palette& palette, int items, int lit) {
  // Overwrites three entries per item from 10 on; six items take 10 to 27.
  for (int item = 0; item < items; ++item) SetMenuItemColours(palette, item, item == lit);
}

// Over entries 1 to 9 this rises from (11, 11, 12) to (19, 19, 28), a grey that turns bluer as it
// brightens.
Rgb MenuRim(int k) {
  return {Byte(k + 11), Byte(k + 11), Byte(2 * k + 12)};
}
// Over nine entries this rises from (13, 7, 1) to (37, 23, 9).
Rgb TownBrown(int k) {
  return {Byte(3 * k + 13), Byte(2 * k + 7), Byte(k + 1)};
}

// Starts from the warp picture's tinted palette and then sets the entries the slot box is drawn
// in: 34 to 53 brown, 110 to 120 red. These ranges must match the ramps used by DrawSlotBox.
Palette SlotMenuPalette() {
  Palette palette = TintedBrown(DrawImage(ScreenImage::SlotWarp).palette);
  SetEntries(palette, 34, 20, [](int k) { return Rgb{Byte(3 * k), Byte(2 * k), Byte(k)}; });
  SetEntries(palette, 1, 9, MenuRim);
  SetEntries(palette, 110, 11, [](int k) { return Rgb{Byte(2 * k + 30), 0, 0}; });
  SetMenuItems(palette, 6, 4);
  return palette;
}

// Font pixel values shown as a grey ramp, brightest where the screens light it.
Palette FontPreviewPalette(bool oneBrightest) {
  Palette palette{};
  palette[0] = {6, 6, 10};
  for (int v = 1; v <= ShadedFontMaxValue; ++v) {
    // The two kinds of font run in opposite directions: with oneBrightest, values 1, 2 and 3 give
    // 63, 49 and 35; otherwise they give 21, 28 and 35.
    const int level = oneBrightest ? 63 - (v - 1) * 14 : 14 + v * 7;
    palette[std::size_t(v)] = {Byte(level), Byte(level), Byte(level)};
  }
  return palette;
}

bool WriteImageSheets(const std::filesystem::path& folder, std::string& error) {
  for (ScreenImage image : AllScreenImages) {
    const FullScreenImage drawn = DrawImage(image);
    Sheet sheet = MakeSheet(ScreenWidth, ScreenHeight, {});
    // Uses the palette as the screen sets it, not the picture's own, so the text entries show
    // their on-screen colours.
    Paste(sheet, drawn.pixels, ScreenPalette(image, drawn.palette), 0, 0, 1);
    std::string name = "image_" + std::string(ImageFileName(image)) + ".png";
    if (!SavePng(sheet, folder / name, error)) return false;
  }
  return true;
}

bool WriteTileSheet(const std::filesystem::path& folder, std::string& error) {
  constexpr int Scale = 3, Columns = 11, Step = CellSize * Scale + 4;
  // Rounds up so a part-filled last row gets its space: 23 tiles would need 3 rows.
  const int rows = int((DrawnTiles + Columns - 1) / Columns);
  Sheet sheet = MakeSheet(Columns * Step + 4, rows * Step + 4, {10, 10, 14});
  const Palette palette = MirrorWalkPalette();
  // With a step of 64, tile 12 is column 1 of row 1 and lands at (68, 68).
  for (std::size_t i = 0; i < DrawnTiles; ++i)
    Paste(sheet, FromPicture(DrawTile(static_cast<Tile>(i))), palette, 4 + int(i % Columns) * Step,
          4 + int(i / Columns) * Step, Scale);
  return SavePng(sheet, folder / "tiles.png", error);
}

bool WriteSpriteSheet(const std::filesystem::path& folder, std::string& error) {
  constexpr int Scale = 4, Step = CellSize * Scale + 4;
  // Twelve places across hold four facings of three phases; the second row holds the rain. A rain
  // frame past the twelfth would be clipped away by PutRgb.
  Sheet sheet = MakeSheet(12 * Step + 4, 2 * Step + 4, {10, 10, 14});
  const Palette palette = MirrorWalkPalette();
  const Canvas ground = FromPicture(DrawTile(Tile::Sand));
  const Canvas floor = FromPicture(DrawTile(Tile::FloorPlanks));
  int index = 0;
  for (Facing facing : {Facing::Down, Facing::Right, Facing::Up, Facing::Left})
    for (StridePhase phase :
         {StridePhase::StrideOne, StridePhase::Standing, StridePhase::StrideTwo}) {
      const int x = 4 + index++ * Step;
      // The ground goes down opaque first; the figure follows with see-through set, so its index 0
      // shows sand rather than a black square.
      Paste(sheet, ground, palette, x, 4, Scale);
      Paste(sheet, FromPicture(DrawHero(facing, phase)), palette, x, 4, Scale, true);
    }
  for (int frame = 0; frame < int(RainPictures); ++frame) {
    const int x = 4 + frame * Step;
    Paste(sheet, floor, palette, x, 4 + Step, Scale);
    Paste(sheet, FromPicture(DrawRainFrame(frame)), palette, x, 4 + Step, Scale, true);
  }
  return SavePng(sheet, folder / "hero_and_rain.png", error);
}

bool WritePanelSheet(const std::filesystem::path& folder, std::string& error) {
  constexpr int Scale = 2;
  Sheet sheet =
      MakeSheet(ScreenWidth * Scale + 8,
                (ScreenHeight + SlotBoxHeight + TextBoxHeight) * Scale + 16, {10, 10, 14});
  // The slot box needs its own palette because its entries mean other colours during the walk. At
  // scale 2 the panels start at rows 4, 68 and 192, which leaves 4 rows between them.
  Paste(sheet, DrawSlotBox(), SlotMenuPalette(), 4, 4, Scale);
  Paste(sheet, DrawTextBox(), MirrorWalkPalette(), 4, 8 + SlotBoxHeight * Scale, Scale);
  Paste(sheet, DrawOverlayScreen(), MirrorWalkPalette(), 4,
        12 + (SlotBoxHeight + TextBoxHeight) * Scale, Scale);
  return SavePng(sheet, folder / "panels.png", error);
}

bool WriteFontSheet(const std::filesystem::path& folder, std::string& error) {
  const BaseGlyphs& glyphs = EmbeddedBaseGlyphs();
  struct Row {
    FontShape shape;
    Bytes file;
    bool oneBrightest;
    int scale;
  };
  const Row fonts[] = {{Font7x9Shape, BuildFont7x9(glyphs), true, 4},
                       {Font7x8Shape, BuildFont7x8(glyphs), false, 4},
                       {Font26x22Shape, BuildFont26x22(glyphs), false, 2}};
  constexpr int PerRow = 16;
  int height = 4;
  // Reserves six rows of 16 glyphs per font, room for 96. The sum must stay equal to the step
  // added to top below, or the fonts would overlap or be cut off.
  for (const Row& font : fonts) height += 6 * (font.shape.height + 2) * font.scale + 8;
  // Sized for the widest font: 16 cells of 26 + 2 pixels at scale 2. The 7-pixel fonts at scale 4
  // need less.
  Sheet sheet = MakeSheet(PerRow * (26 + 2) * 2 + 8, height, {16, 16, 22});
  int top = 4;
  for (const Row& font : fonts) {
    const Palette palette = FontPreviewPalette(font.oneBrightest);
    for (std::size_t g = 0; g < GlyphCount; ++g) {
      const int x = 4 + int(g % PerRow) * (font.shape.width + 2) * font.scale;
      const int y = top + int(g / PerRow) * (font.shape.height + 2) * font.scale;
      Paste(sheet, ReadGlyph(font.file, font.shape, g), palette, x, y, font.scale);
    }
    top += 6 * (font.shape.height + 2) * font.scale + 8;
  }
  return SavePng(sheet, folder / "fonts.png", error);
}

// Averages the looked-up colours, since the mean of palette indices would mean nothing. Fractions
// are cut off.
Rgb AverageColour(const Picture& picture, const Palette& palette) {
  int red = 0, green = 0, blue = 0;
  for (Byte value : picture) {
    red += palette[value].red;
    green += palette[value].green;
    blue += palette[value].blue;
  }
  const int n = int(PictureBytes);
  return {Byte(red / n), Byte(green / n), Byte(blue / n)};
}

bool WriteMapSheet(const std::filesystem::path& folder, std::string& error) {
  // One cell, four pixels square: its tile's mean colour; blocked cells get a
  // dark corner, doors are red, markers yellow, the start cell white.
  constexpr int Scale = 4;
  const TownMap& map = EmbeddedTownMap();
  const Palette palette = MirrorWalkPalette();
  // Codes without a drawn tile keep the zero value and appear black on the map.
  std::array<Rgb, TileCount> means{};
  for (std::size_t t = 0; t < DrawnTiles; ++t)
    means[t] = AverageColour(DrawTile(static_cast<Tile>(t)), palette);
  Sheet sheet = MakeSheet(MapSide * Scale, MapSide * Scale, {});
  for (int column = 0; column < MapSide; ++column)
    for (int row = 0; row < MapSide; ++row) {
      const std::size_t at = MapOffset(column, row);
      const Byte attribute = map.attributes[at];
      Rgb colour = means[map.tiles[at]];
      // Later tests win: a marker replaces a door, and the start cell replaces both.
      if (IsDoorCode(attribute)) colour = {63, 8, 8};
      if (IsMarkerCode(attribute)) colour = {63, 60, 10};
      if (column == StartColumn && row == StartRow) colour = {63, 63, 63};
      for (int dy = 0; dy < Scale; ++dy)
        for (int dx = 0; dx < Scale; ++dx) {
          // One pixel of the 4 x 4 block, the top-left one. It follows the attribute alone, so it
          // also shows on a recoloured cell.
          const bool mark = attribute == AttributeBlocked && dx + dy == 0;
          PutRgb(sheet, column * Scale + dx, row * Scale + dy, mark ? Rgb{0, 0, 0} : colour);
        }
    }
  return SavePng(sheet, folder / "map.png", error);
}

bool WriteTownOverviewSheet(const std::filesystem::path& folder, std::string& error) {
  // Every cell that is not void, drawn with its tile: the whole town at once.
  const TownMap& map = EmbeddedTownMap();
  // The limits start reversed, so the first cell found sets all four of them.
  int left = MapSide, top = MapSide, right = -1, bottom = -1;
  for (int column = 0; column < MapSide; ++column)
    for (int row = 0; row < MapSide; ++row)
      if (map.tiles[MapOffset(column, row)] != static_cast<Byte>(Tile::Void)) {
        left = std::min(left, column);
        right = std::max(right, column);
        top = std::min(top, row);
        bottom = std::max(bottom, row);
      }
  // A map of nothing but void has no rectangle to draw; that counts as success and writes no file.
  if (right < 0) return true;
  // Both limits are inclusive, hence the + 1: columns 10 to 12 make three cells. Void cells inside
  // the rectangle are drawn too.
  Canvas town = MakeCanvas((right - left + 1) * CellSize, (bottom - top + 1) * CellSize);
  for (int column = left; column <= right; ++column)
    for (int row = top; row <= bottom; ++row) {
      const Byte tile = map.tiles[MapOffset(column, row)];
      Blit(town,
           FromPicture(DrawTile(static_cast<Tile>(std::min<std::size_t>(tile, DrawnTiles - 1)))),
           (column - left) * CellSize, (row - top) * CellSize);
    }
  return SaveIndexedPng(town, MirrorWalkPalette(), 1, folder / "town_overview.png", error);
}

bool WriteWalkViewSheets(const std::filesystem::path& folder, std::string& error) {
  // Standing frames at the start, by the pond, before the temple and in the tavern.
  const struct {
    int column, row;
    const char* name;
  } views[] = {{StartColumn, StartRow, "walk_view.png"},
               {30, 20, "walk_view_pond.png"},
               {32, 12, "walk_view_temple.png"},
               {75, 13, "walk_view_tavern.png"}};
  // The file names differ from those of the composed screens, so neither set overwrites the other
  // in the shared folder.
  for (const auto& view : views)
    if (!SaveIndexedPng(ComposeWalkView(view.column, view.row), MirrorWalkPalette(), 2,
                        folder / view.name, error))
      return false;
  return true;
}

}  // namespace

// Item n owns entries 10 + 3n to 12 + 3n; item 4 has 22 to 24. The darkest lit colour equals the
// brightest dim one, so the two states form one continuous scale.
void SetMenuItemColours(Palette& palette, int item, bool lit) {
  palette[std::size_t(10 + 3 * item)] = lit ? Rgb{63, 55, 33} : Rgb{41, 36, 21};
  palette[std::size_t(11 + 3 * item)] = lit ? Rgb{50, 45, 25} : Rgb{35, 30, 18};
  palette[std::size_t(12 + 3 * item)] = lit ? Rgb{41, 36, 21} : Rgb{30, 25, 15};
}

// Starts from the picture's own palette and replaces the entries the screen sets for its texts and
// boxes. The result is a copy; the caller's palette is unchanged.
Palette ScreenPalette(ScreenImage image, const Palette& own) {
  Palette palette = own;
  switch (image) {
    case ScreenImage::Presents:
      // Three ramps of seven follow one another at 1, 8 and 15. The preview text uses the first
      // for its rims and the second for its face.
      SetEntries(palette, 1, 7, [](int k) {
        return Rgb{Byte(k + 1), Byte(3 * k + 3), Byte(4 * k + 4)};
      });
      SetEntries(palette, 8, 7, [](int k) {
        return Rgb{Byte(k + 31), Byte(3 * k + 43), Byte(5 * k + 25)};
      });
      SetEntries(palette, 15, 7, [](int k) {
        return Rgb{Byte(3 * k + 43), Byte(5 * k + 25), Byte(k + 31)};
      });
      break;
    case ScreenImage::MainMenu:
      // Replaces the whole palette, so it has to come before the text entries are set; otherwise
      // they would be tinted or lost.
      palette = TintedBrown(own);
      SetEntries(palette, 1, 9, MenuRim);
      // Entry 110 is the title's solid edge; the face's ramp follows from 111, because
      // DrawLargeText adds the pixel value to the base.
      palette[110] = {10, 5, 0};
      SetEntries(palette, 111, 7, [](int k) {
        return Rgb{Byte(8 * k + 12), Byte(6 * k + 10), Byte(3 * k + 8)};
      });
      SetMenuItems(palette, 3, 0);
      break;
    case ScreenImage::Credits:
      // Here the first entry is the brightest: the ramp falls from (56, 56, 61) to (28, 28, 53).
      // The next two do the same in green and red.
      SetEntries(palette, 1, 5, [](int k) {
        return Rgb{Byte(56 - 7 * k), Byte(56 - 7 * k), Byte(61 - 2 * k)};
      });
      SetEntries(palette, 6, 5, [](int k) {
        return Rgb{Byte(55 - 8 * k), Byte(59 - 4 * k), Byte(54 - 9 * k)};
      });
      SetEntries(palette, 11, 5, [](int k) {
        return Rgb{Byte(61 - 2 * k), Byte(56 - 7 * k), Byte(56 - 7 * k)};
      });
      break;
    case ScreenImage::SlotGrid:
    case ScreenImage::SlotWarp:
      palette = SlotMenuPalette();
      if (image == ScreenImage::SlotGrid) {
        const Palette tinted = TintedBrown(own);
        // The grid screen keeps the shared text entries and takes the rest from its own tinted
        // picture; copying the tint whole would erase the menu colours just set.
        for (std::size_t i = 0; i < PaletteEntries; ++i)
          if (!IsScreenTextEntry(image, Byte(i))) palette[i] = tinted[i];
      }
      break;
    case ScreenImage::TourIntro:
      SetEntries(palette, 1, 9, TownBrown);
      palette[10] = {63, 59, 54};
      palette[11] = {56, 49, 40};
      palette[12] = {49, 39, 26};
      break;
    case ScreenImage::StatusSheet:
      // Fills red, green, blue and grey ramps of three side by side, brightest first. Entries 79
      // to 81 lie between blue and grey and get the lit menu colours below.
      for (int k = 0; k < 3; ++k) {
        palette[std::size_t(70 + k)] = {Byte(63 - 12 * k), Byte(30 - 7 * k), Byte(30 - 7 * k)};
        palette[std::size_t(73 + k)] = {Byte(30 - 7 * k), Byte(63 - 12 * k), Byte(30 - 7 * k)};
        palette[std::size_t(76 + k)] = {Byte(30 - 7 * k), Byte(30 - 7 * k), Byte(63 - 12 * k)};
        palette[std::size_t(82 + k)] = {Byte(45 - 7 * k), Byte(45 - 7 * k), Byte(45 - 7 * k)};
      }
      palette[79] = {63, 55, 33};
      palette[80] = {50, 45, 25};
      palette[81] = {41, 36, 21};
      break;
    case ScreenImage::RealmMap:
      break;
  }
  return palette;
}

bool WritePreviewSheets(const std::string& folder, std::string& error) {
  std::error_code fault;
  // The error_code form reports a fault instead of throwing; a folder that already exists is not a
  // fault.
  std::filesystem::create_directories(folder, fault);
  if (fault) {
    error = "cannot create " + folder + ": " + fault.message();
    return false;
  }
  const std::filesystem::path path(folder);
  // Stops at the first writer that returns false and passes its message on. Sheets finished before
  // that remain in the folder.
  return WriteImageSheets(path, error) && WriteTileSheet(path, error) &&
         WriteSpriteSheet(path, error) && WritePanelSheet(path, error) &&
         WriteFontSheet(path, error) && WriteMapSheet(path, error) &&
         WriteWalkViewSheets(path, error) && WriteTownOverviewSheet(path, error) &&
         WriteScreenPreviews(folder, error);
}

}  // namespace tourdata
