/*
 * Composes sample game screens and saves them as PNGs. A screen function takes a full-screen
 * picture or the walk view, lays boxes and text over it as palette indices, and picks the palette
 * last, when saving. The bases given to the text functions must therefore agree with the entries
 * ScreenPalette and SetMenuItemColours fill. ComposeWalkView also serves the walk sheets, and
 * WriteScreenPreviews runs the screens in turn until one fails.
 */
#include "preview_screens.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>

#include "fonts.h"
#include "glyphs.h"
#include "images.h"
#include "panels.h"
#include "png_sheet.h"
#include "preview_sheets.h"
#include "sprites.h"
#include "tiles.h"
#include "town_map.h"
#include "walk_palette.h"

namespace tourdata {
namespace {

// Keeps the shape beside the bytes because the file is indexed by that shape's width and height.
struct Font {
  FontShape shape;
  Bytes file;
};

// Chosen by height alone; a shape with neither small height gets the 26 x 22 font. The file is
// built anew on each call, so the screens load a font once and reuse it.
Font LoadFont(FontShape shape) {
  const BaseGlyphs& glyphs = EmbeddedBaseGlyphs();
  if (shape.height == Font7x9Shape.height) return {shape, BuildFont7x9(glyphs)};
  if (shape.height == Font7x8Shape.height) return {shape, BuildFont7x8(glyphs)};
  return {shape, BuildFont26x22(glyphs)};
}

// Glyphs are stored column by column: in a font 9 rows high, column 2, row 3 is byte 2 * 9 + 3 =
// 21 of the record. There is no range check, so text must stay within the font's characters,
// starting at FirstGlyphCode.
Byte GlyphValue(const Font& font, char c, int column, int row) {
  const std::size_t record = std::size_t(c - FirstGlyphCode) * font.shape.GlyphBytes();
  return font.file[record + std::size_t(column * font.shape.height + row)];
}

// Fixed advance of 8; value v in base + v - 1.
void DrawSmallText(Canvas& screen, const Font& font, int x, int y, int base,
                   std::string_view text) {
  for (std::size_t k = 0; k < text.size(); ++k)
    for (int column = 0; column < font.shape.width; ++column)
      for (int row = 0; row < font.shape.height; ++row) {
        // Value 0 leaves the background alone. With base 10, values 1, 2 and 3 land in entries 10,
        // 11 and 12.
        const Byte v = GlyphValue(font, text[k], column, row);
        if (v != 0) PutPixel(screen, x + 8 * int(k) + column, y + row, Byte(base + v - 1));
      }
}

// Each number is the base for one copy of the text, not a single colour; shaded glyphs also use
// the entries after it.
struct Outline {
  int cornerLight, edgeLight, face, edgeShade, cornerShade;
};

// Draws the text nine times, shifted by at most one pixel. The list order matters: diagonal copies
// first, straight ones over them, and the face last so that no rim covers it.
void DrawOutlinedText(Canvas& screen, const Font& font, int x, int y, Outline o,
                      std::string_view text) {
  const struct {
    int dx, dy, colour;
  } copies[] = {{1, -1, o.edgeLight},  {-1, 1, o.edgeShade}, {-1, -1, o.cornerLight},
                {1, 1, o.cornerShade}, {0, 1, o.edgeShade},  {1, 0, o.edgeShade},
                {0, -1, o.edgeLight},  {-1, 0, o.edgeLight}, {0, 0, o.face}};
  for (const auto& copy : copies)
    DrawSmallText(screen, font, x + copy.dx, y + copy.dy, copy.colour, text);
}

// The face takes three entries per item from 10 on, the same ones SetMenuItemColours sets: item 2
// starts at 16. The rim bases 1 to 6 are shared by all items.
void DrawMenuText(Canvas& screen, const Font& font, int x, int y, int item, std::string_view text) {
  DrawOutlinedText(screen, font, x, y, {6, 5, 10 + 3 * item, 2, 1}, text);
}

// The title face's proportional spacing: blank columns take no room.
void DrawLargeText(Canvas& screen, const Font& font, int x, int y, int base, bool solid,
                   std::string_view text) {
  // Starts at -2 because the character step and the first column add 1 each, which puts the first
  // column at x exactly.
  int pen = -2;
  for (char c : text) {
    bool inked = true;
    pen += 1;
    // A space has no ink, so its width comes from here: 1 + 5 + 1 for the first column makes 7
    // pixels.
    if (c == ' ') pen += 5;
    for (int column = 0; column < font.shape.width; ++column) {
      // The pen moves only after an inked column. A glyph with ink in columns 1 and 2 alone draws
      // them at pen 0 and 1, then rests at 2; the next letter starts at 4.
      if (inked) pen += 1;
      inked = false;
      for (int row = 0; row < font.shape.height; ++row) {
        const Byte v = GlyphValue(font, c, column, row);
        if (v == 0) continue;
        inked = true;
        // Unlike the small text, shading starts one above the base, which leaves the base entry
        // itself for the solid copies.
        PutPixel(screen, x + pen, y + row, Byte(solid ? base : base + v));
      }
    }
  }
}

bool Save(const Canvas& screen, const Palette& palette, const std::filesystem::path& path,
          std::string& error) {
  return SaveIndexedPng(screen, palette, 2, path, error);
}

bool PresentsScreen(const std::filesystem::path& folder, std::string& error) {
  const FullScreenImage image = DrawImage(ScreenImage::Presents);
  Canvas screen = image.pixels;
  const Font font = LoadFont(Font7x8Shape);
  // The four rims share base 1 and the face has base 8, the starts of two seven-entry ramps in
  // ScreenPalette.
  DrawOutlinedText(screen, font, 3, 2, {1, 1, 8, 1, 1}, "Korvath Soft presents-");
  DrawOutlinedText(screen, font, 261, 191, {1, 1, 8, 1, 1}, "[ ]");
  return Save(screen, ScreenPalette(ScreenImage::Presents, image.palette),
              folder / "screen_presents.png", error);
}

bool MainMenuScreen(const std::filesystem::path& folder, std::string& error) {
  const FullScreenImage image = DrawImage(ScreenImage::MainMenu);
  Canvas screen = image.pixels;
  const Font title = LoadFont(Font26x22Shape), items = LoadFont(Font7x9Shape);
  for (const auto& [x, y] :
       std::array<std::pair<int, int>, 4>{{{81, 9}, {79, 9}, {81, 11}, {79, 11}}})
    DrawLargeText(screen, title, x, y, 110, true, "Main  Menu");
  // The shaded title goes over four solid copies shifted diagonally by one pixel, which remain
  // visible as a dark edge in entry 110.
  DrawLargeText(screen, title, 80, 10, 110, false, "Main  Menu");
  DrawMenuText(screen, items, 120, 70, 0, "Enter Game");
  DrawMenuText(screen, items, 124, 90, 1, " Credits");
  DrawMenuText(screen, items, 120, 110, 2, "   Quit");
  return Save(screen, ScreenPalette(ScreenImage::MainMenu, image.palette),
              folder / "screen_main_menu.png", error);
}

bool SlotMenuScreen(const std::filesystem::path& folder, std::string& error) {
  const FullScreenImage image = DrawImage(ScreenImage::SlotWarp);
  Canvas screen = image.pixels;
  const Canvas box = DrawSlotBox();
  // Boxes stand 40 rows apart from row 5; their labels start at row 16, 11 rows below each box's
  // top.
  for (int i = 0; i < 4; ++i) Blit(screen, box, 50, 5 + 40 * i);
  const Font font = LoadFont(Font7x9Shape);
  for (int i = 0; i < 4; ++i) DrawMenuText(screen, font, 135, 16 + 40 * i, i, "-empty-");
  // Item 4 is the one SlotMenuPalette lights, so this line appears as the selected one.
  DrawMenuText(screen, font, 107, 165, 4, "Start NEW Game");
  DrawMenuText(screen, font, 127, 185, 5, "Exit Menu");
  return Save(screen, ScreenPalette(ScreenImage::SlotWarp, image.palette),
              folder / "screen_slot_menu.png", error);
}

bool CreditsScreen(const std::filesystem::path& folder, std::string& error) {
  const FullScreenImage image = DrawImage(ScreenImage::Credits);
  Canvas screen = image.pixels;
  const Font font = LoadFont(Font7x9Shape);
  // Bases 1, 6 and 11 start the blue, green and red ramps of the credits palette; base 7 starts
  // one step down the green one.
  DrawSmallText(screen, font, 40, 150, 1, "This game is dedicated to:");
  DrawSmallText(screen, font, 60, 170, 7, "        everyone who plays");
  DrawSmallText(screen, font, 50, 45, 11, "Production-");
  DrawSmallText(screen, font, 60, 54, 1, "A. Producer");
  DrawSmallText(screen, font, 200, 54, 6, "Korvath");
  return Save(screen, ScreenPalette(ScreenImage::Credits, image.palette),
              folder / "screen_credits.png", error);
}

// Places characters one by one in 8-pixel cells from column 8. The 38th starts at column 304,
// still inside the text box, which ends at 314 when blitted at 5. The rows assume a box at row
// 140.
void TypeLines(Canvas& screen, const Font& font, const std::array<std::string_view, 5>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    for (std::size_t j = 0; j < lines[i].size(); ++j)
      if (lines[i][j] > ' ')
        DrawSmallText(screen, font, 8 * int(j + 1), 145 + 10 * int(i), 10, lines[i].substr(j, 1));
}

bool TourIntroScreen(const std::filesystem::path& folder, std::string& error) {
  const FullScreenImage image = DrawImage(ScreenImage::TourIntro);
  Canvas screen = image.pixels;
  // The box must be down before the text, since Blit would cover the letters.
  Blit(screen, DrawTextBox(), 5, 140);
  TypeLines(screen, LoadFont(Font7x9Shape),
            {" Tavrin is about to take you on a tour", "of a small destert town built around  ",
             "an oasis. This town is not unlike the ", "town you will find east of the Realm  ",
             "of Ysdal in the final version of PELK."});
  return Save(screen, ScreenPalette(ScreenImage::TourIntro, image.palette),
              folder / "screen_tour_intro.png", error);
}

bool StatusScreen(const std::filesystem::path& folder, std::string& error) {
  const FullScreenImage image = DrawImage(ScreenImage::StatusSheet);
  Canvas screen = image.pixels;
  const Font font = LoadFont(Font7x9Shape);
  // The colours are bases of three-entry ramps that ScreenPalette sets for this screen: 70, 73,
  // 76, 79 and 82.
  const struct {
    int x, y, colour;
    std::string_view text;
  } texts[] = {{140, 20, 76, "NAME:"},
               {140, 30, 76, " EXP:"},
               {140, 40, 76, " LEV:"},
               {180, 20, 79, "Tavrin"},
               {180, 30, 79, "3245"},
               {180, 40, 79, "3"},
               {100, 60, 76, "PHYSICAL:"},
               {200, 60, 76, "MAGICAL:"},
               {90, 70, 70, "STRENGTH:"},
               {90, 80, 70, " AGILITY:"},
               {90, 90, 70, " DEFENCE:"},
               {190, 70, 73, "  POWER:"},
               {190, 80, 73, "  EVADE:"},
               {190, 90, 73, "DEFENCE:"},
               {165, 70, 79, "7"},
               {165, 80, 79, "6"},
               {165, 90, 79, "8"},
               {260, 70, 79, "7"},
               {260, 80, 79, "4"},
               {260, 90, 79, "8"},
               {100, 120, 76, " ARMOR:"},
               {170, 120, 79, "Leather"},
               {100, 140, 76, "Weapon:"},
               {110, 150, 82, "Close:"},
               {110, 160, 82, " Long:"},
               {170, 150, 79, "Long Knight"},
               {170, 160, 79, "Orvine Dagger"}};
  for (const auto& t : texts) DrawSmallText(screen, font, t.x, t.y, t.colour, t.text);
  return Save(screen, ScreenPalette(ScreenImage::StatusSheet, image.palette),
              folder / "screen_status.png", error);
}

bool WalkScreen(const std::filesystem::path& folder, std::string& error) {
  // The walk with the in-game menu open and the talk box up.
  Canvas screen = ComposeWalkView(StartColumn, StartRow);
  const Font font = LoadFont(Font7x9Shape);
  constexpr std::string_view Items[] = {"Move", "Stock",   "Magic", "Equipment", "Status",
                                        "Rod",  "Options", "Files", "Map",       "Quit"};
  // Title and items are centred on column 270, the middle of the menu panel, at 4 pixels per
  // character: nine characters start at 234. The title uses item number 10, past the items 0 to 9.
  DrawMenuText(screen, font, 270 - 4 * 9, 10, 10, "Main Menu");
  for (int i = 0; i < 10; ++i)
    DrawMenuText(screen, font, 270 - 4 * int(Items[i].size()), 40 + 15 * i, i, Items[i]);
  // Drawn after the menu, so the box hides the items from row 140 down.
  Blit(screen, DrawTextBox(), 5, 140);
  TypeLines(screen, font,
            {" This is a boring test message. No    ", " matter were you attempt to talk, you ",
             " will always get this same boring     ", " message while you are playing this   ",
             " demo. Better luck next demo.         "});
  Palette palette = MirrorWalkPalette();
  // Must run before the three assignments below: item 0 and the talk text share entries 10 to 12,
  // and the later write wins.
  for (int item = 0; item <= 10; ++item) SetMenuItemColours(palette, item, item == 0 || item == 10);
  // The talk box's own colours win over item 0's, as when talking.
  palette[10] = {63, 59, 54};
  palette[11] = {56, 49, 40};
  palette[12] = {49, 39, 26};
  return Save(screen, palette, folder / "screen_walk.png", error);
}

}  // namespace

// Paints in layers: tiles, hero, then frame and panel, so the overlay may cover the hero but never
// the reverse.
Canvas ComposeWalkView(int column, int row) {
  const TownMap& map = EmbeddedTownMap();
  Canvas screen = MakeCanvas(ScreenWidth, ScreenHeight);
  for (int i = 1; i <= 9; ++i)
    for (int j = 1; j <= 8; ++j) {
      // Grid position (5, 5) is the given cell, so the view reaches four columns to either side,
      // four rows up and three down. Tile codes past the drawn ones show the last drawn tile.
      const Byte tile = map.tiles[MapOffset(column - 5 + i, row - 5 + j)];
      Blit(screen,
           FromPicture(DrawTile(static_cast<Tile>(std::min<std::size_t>(tile, DrawnTiles - 1)))),
           CellSize * i, CellSize * j);
    }
  // The hero's cell starts at pixel (100, 100); he is set 5 rows higher. Index 0 in his picture
  // lets the ground through.
  BlitTransparent(screen, FromPicture(DrawHero(Facing::Down, StridePhase::Standing)), 100, 95, 0);
  const Canvas overlay = DrawOverlayScreen();
  // Copies piece by piece because the overlay's middle is filled with 0 and would wipe out the
  // town if blitted whole.
  for (const PanelPiece& piece : OverlayPieces)
    for (int y = piece.y; y < piece.y + piece.height; ++y)
      for (int x = piece.x; x < piece.x + piece.width; ++x)
        PutPixel(screen, x, y, PixelAt(overlay, x, y));
  return screen;
}

// Does not create the folder; WritePreviewSheets does so before calling. The first failure ends
// the chain with its message in error, and screens already written stay.
bool WriteScreenPreviews(const std::string& folder, std::string& error) {
  const std::filesystem::path path(folder);
  return PresentsScreen(path, error) && MainMenuScreen(path, error) &&
         SlotMenuScreen(path, error) && CreditsScreen(path, error) &&
         TourIntroScreen(path, error) && StatusScreen(path, error) && WalkScreen(path, error);
}

}  // namespace tourdata
