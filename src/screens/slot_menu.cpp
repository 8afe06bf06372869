/*
 * Builds the game slot menu and gives back the item taken through result, whose old value is not
 * read. Pictures, tint, boxes, colours and text come first; the finished palette is then saved and
 * faded in, and RunMenuSelection takes over. When a new game is not allowed, its item is neither
 * drawn nor reachable but keeps its number, so the other items do not shift.
 */
#include "screens/slot_menu.h"

#include <cstdint>
#include <string_view>

#include "graphics/images.h"
#include "graphics/panels.h"
#include "screens/menu_loop.h"
#include "text/fonts.h"
#include "text/text_drawing.h"
#include "video/display.h"
#include "video/palette_effects.h"

namespace tour {

namespace {

constexpr char kFirstPicture[] = "grid.Btm";
constexpr char kSecondPicture[] = "wrpbk2.Btm";
constexpr std::string_view kEmptySlot = "-empty-";
constexpr std::uint8_t kItems = 6;
constexpr std::uint8_t kFadeInSteps = 10;
constexpr std::int16_t kSlotX = 135;
constexpr std::int16_t kFirstSlotY = 16;
constexpr std::int16_t kSlotSpacing = 40;
constexpr std::int16_t kNewGameX = 107;
constexpr std::int16_t kNewGameY = 165;
constexpr std::int16_t kExitX = 127;
constexpr std::int16_t kExitY = 185;
// Without "Start NEW Game", "Exit Menu" moves up into the gap.
constexpr std::int16_t kExitAloneY = 175;

void SetSlotColours() {
  // Entries 34 to 53, climbing from black to 57, 38, 19.
  for (std::uint8_t k = 0; k < 20; ++k) {
    SetPaletteEntry(static_cast<std::uint8_t>(34 + k), static_cast<std::uint8_t>(3 * k),
                    static_cast<std::uint8_t>(2 * k), k);
  }
  for (std::uint8_t k = 1; k <= 9; ++k) {
    const auto grey = static_cast<std::uint8_t>(k + 10);
    SetPaletteEntry(k, grey, grey, static_cast<std::uint8_t>(2 * k + 10));
  }
  // Entries 110 to 120, pure reds from 30 to 50.
  for (std::uint8_t k = 0; k <= 10; ++k) {
    SetPaletteEntry(static_cast<std::uint8_t>(110 + k), static_cast<std::uint8_t>(2 * k + 30), 0,
                    0);
  }
}

void DrawItems(bool newGameShown) {
  LoadFont7x9();
  for (std::uint8_t slot = kFirstSlot; slot <= kLastSlot; ++slot) {
    // Rows lie 40 pixels apart: slot 2 is drawn at 16 + 40 * 2 = 96.
    DrawMenuText(kSlotX, static_cast<std::int16_t>(kFirstSlotY + kSlotSpacing * slot), slot,
                 kEmptySlot);
  }
  if (newGameShown) DrawMenuText(kNewGameX, kNewGameY, kNewGame, "Start NEW Game");
  DrawMenuText(kExitX, newGameShown ? kExitY : kExitAloneY, kExitMenu, "Exit Menu");
  FreeFont7x9();
}

}  // namespace

void RunSlotMenu(std::uint8_t& result, NewGame allowNewGame) {
  const bool newGameShown = allowNewGame == NewGame::Allowed;
  // The starting item has to be one that is drawn, or the menu would open with nothing visibly
  // lit.
  const std::uint8_t selection = newGameShown ? kNewGame : kExitMenu;
  ClearBackBuffer();
  PresentBackBuffer();
  // The second picture replaces the first; the first stands when the second is missing.
  LoadImage(kFirstPicture);
  LoadImage(kSecondPicture);
  TintPaletteBrown();
  // Drawn after both pictures are loaded, so that neither covers the boxes.
  DrawSlotBoxes();
  SetSlotColours();
  for (std::uint8_t i = 0; i < kItems; ++i) DimMenuItem(i);
  HighlightMenuItem(selection);
  DrawItems(newGameShown);
  Palette saved;
  ReadPalette(saved);
  FadeInScreen(kFadeInSteps);
  const MenuItems items{kItems, kExitMenu, newGameShown ? kNoSkippedItem : std::uint8_t{kNewGame}};
  result = RunMenuSelection(selection, items, saved);
}

}  // namespace tour
