/*
 * Builds the main menu's picture, colours and text, then leaves the input and the fade-out to
 * RunMenuSelection. The text is drawn once; an item is lit or dimmed by its palette entries, which
 * is why the colours must be complete before they are read into the copy that the loop cycles
 * from.
 */
#include "screens/main_menu.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "graphics/images.h"
#include "screens/menu_loop.h"
#include "text/fonts.h"
#include "text/text_drawing.h"
#include "video/display.h"
#include "video/palette_effects.h"

namespace tour {

namespace {

constexpr char kPicture[] = "icebk.Btm";
constexpr std::string_view kTitle = "Main  Menu";
constexpr std::int16_t kTitleX = 80;
constexpr std::int16_t kTitleY = 10;
// The shadow's entry; the face ramp follows it (large-font value v draws in 110 + v).
constexpr std::uint8_t kTitleShadow = 110;
constexpr std::uint8_t kFadeInSteps = 10;
constexpr std::uint8_t kItems = 3;

struct Item {
  std::int16_t x;
  std::int16_t y;
  std::string_view text;
};
constexpr std::array<Item, kItems> kMenu = {{
    {120, 70, "Enter Game"},
    {124, 90, " Credits"},
    {120, 110, "   Quit"},
}};

// The item text's rims (entries 1-9), the title's shadow and its face ramp.
void SetMenuColours() {
  for (std::uint8_t k = 1; k <= 9; ++k) {
    const auto grey = static_cast<std::uint8_t>(k + 10);
    SetPaletteEntry(k, grey, grey, static_cast<std::uint8_t>(2 * k + 10));
  }
  SetPaletteEntry(kTitleShadow, 10, 5, 0);
  // Seven face shades in entries 111 to 117, rising from 12, 10, 8 to 60, 46, 26.
  for (std::uint8_t k = 1; k <= 7; ++k) {
    SetPaletteEntry(static_cast<std::uint8_t>(kTitleShadow + k),
                    static_cast<std::uint8_t>(8 * k + 4), static_cast<std::uint8_t>(6 * k + 4),
                    static_cast<std::uint8_t>(3 * k + 5));
  }
}

// Four dark copies on the diagonals give the title its rim; the fifth is its face.
void DrawTitle() {
  LoadFont26x22();
  DrawLargeTextSolid(kTitleX + 1, kTitleY - 1, kTitleShadow, kTitle);
  DrawLargeTextSolid(kTitleX - 1, kTitleY - 1, kTitleShadow, kTitle);
  DrawLargeTextSolid(kTitleX + 1, kTitleY + 1, kTitleShadow, kTitle);
  DrawLargeTextSolid(kTitleX - 1, kTitleY + 1, kTitleShadow, kTitle);
  DrawLargeText(kTitleX, kTitleY, kTitleShadow, kTitle);
  FreeFont26x22();
}

void DrawItems() {
  LoadFont7x9();
  // The index doubles as the item number, so kMenu must keep the order of MainMenuItem.
  for (std::uint8_t i = 0; i < kItems; ++i) DrawMenuText(kMenu[i].x, kMenu[i].y, i, kMenu[i].text);
  FreeFont7x9();
}

}  // namespace

void RunMainMenu(std::uint8_t& selection) {
  ClearBackBuffer();
  PresentBackBuffer();
  LoadImage(kPicture);
  TintPaletteBrown();
  // Set after the tint, so that the tint cannot alter these entries.
  SetMenuColours();
  for (std::uint8_t i = 0; i < kItems; ++i) DimMenuItem(i);
  HighlightMenuItem(selection);
  DrawTitle();
  DrawItems();
  Palette saved;
  // Read after the last colour change and before the fade-in, so it holds the finished colours
  // with the chosen item lit.
  ReadPalette(saved);
  FadeInScreen(kFadeInSteps);
  selection = RunMenuSelection(selection, MenuItems{kItems, kQuit}, saved);
}

}  // namespace tour
