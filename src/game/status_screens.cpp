/*
 * Shows the status sheet and the map as full-screen pictures between fades. Both functions fade
 * out and clear the screen first, then end through ReturnToTown, which rebuilds the palette before
 * fading in. The status sheet is composed here from a picture and a table of texts, while the map
 * is left wholly to ViewImage.
 */
#include "game/status_screens.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "game/game_palette.h"
#include "graphics/images.h"
#include "input/input_queries.h"
#include "platform/machine/pc.h"
#include "text/text_drawing.h"
#include "video/display.h"
#include "video/palette_effects.h"

namespace tour {

namespace {

constexpr char kStatusPicture[] = "tavrstat.btm";
constexpr char kMapPicture[] = "map.btm";
constexpr std::uint8_t kStatusFadeSteps = 10;
constexpr std::uint8_t kMapFadeSteps = 20;
constexpr std::uint8_t kMapViewSteps = 100;
constexpr std::uint8_t kReturnFadeSteps = 20;

// Each value is the first of three consecutive palette entries, red 70 to 72 up to grey 82 to 84,
// so the values must stay at least 3 apart.
enum TextColour : std::uint16_t { kRed = 70, kGreen = 73, kBlue = 76, kGold = 79, kGrey = 82 };

struct SheetText {
  std::int16_t x;
  std::int16_t y;
  TextColour colour;
  std::string_view text;
};

// The hero's values are fixed text, not read from any game state. Leading spaces pad the labels of
// a column to one length, as " EXP:" to the five characters of "NAME:".
constexpr std::array<SheetText, 27> kSheet = {{
    {140, 20, kBlue, "NAME:"},
    {140, 30, kBlue, " EXP:"},
    {140, 40, kBlue, " LEV:"},
    {180, 20, kGold, "Tavrin"},
    {180, 30, kGold, "3245"},
    {180, 40, kGold, "3"},
    {100, 60, kBlue, "PHYSICAL:"},
    {200, 60, kBlue, "MAGICAL:"},
    {90, 70, kRed, "STRENGTH:"},
    {90, 80, kRed, " AGILITY:"},
    {90, 90, kRed, " DEFENCE:"},
    {190, 70, kGreen, "  POWER:"},
    {190, 80, kGreen, "  EVADE:"},
    {190, 90, kGreen, "DEFENCE:"},
    {165, 70, kGold, "7"},
    {165, 80, kGold, "6"},
    {165, 90, kGold, "8"},
    {260, 70, kGold, "7"},
    {260, 80, kGold, "4"},
    {260, 90, kGold, "8"},
    {100, 120, kBlue, " ARMOR:"},
    {170, 120, kGold, "Leather"},
    {100, 140, kBlue, "Weapon:"},
    {110, 150, kGrey, "Close:"},
    {110, 160, kGrey, " Long:"},
    {170, 150, kGold, "Long Knight"},
    {170, 160, kGold, "Orvine Dagger"},
}};

// Red, green, blue and grey ramps step by step, then the gold set.
void SetSheetColours() {
  // The steps give bright 63, 51, 39, dull 30, 23, 16 and grey 45, 38, 31.
  for (std::uint8_t k = 0; k < 3; ++k) {
    const auto bright = static_cast<std::uint8_t>(63 - 12 * k);
    const auto dull = static_cast<std::uint8_t>(30 - 7 * k);
    const auto grey = static_cast<std::uint8_t>(45 - 7 * k);
    SetPaletteEntry(static_cast<std::uint8_t>(kRed + k), bright, dull, dull);
    SetPaletteEntry(static_cast<std::uint8_t>(kGreen + k), dull, bright, dull);
    SetPaletteEntry(static_cast<std::uint8_t>(kBlue + k), dull, dull, bright);
    SetPaletteEntry(static_cast<std::uint8_t>(kGrey + k), grey, grey, grey);
  }
  SetPaletteEntry(kGold, 63, 55, 33);
  SetPaletteEntry(kGold + 1, 50, 45, 25);
  SetPaletteEntry(kGold + 2, 41, 36, 21);
}

void ClearAndPresent() {
  ClearBackBuffer();
  PresentBackBuffer();
}

// The town's colours rise on a black picture; the menu pass that follows redraws the town.
void ReturnToTown() {
  RestoreTownPalette();
  FadeInScreen(kReturnFadeSteps);
}

}  // namespace

void ShowStatusScreen() {
  FadeOutScreen(kStatusFadeSteps);
  ClearAndPresent();
  LoadImage(kStatusPicture);
  // LoadImage sets all 256 entries, so the text colours must follow it. If the picture cannot be
  // opened, it changes nothing and the text is drawn on the cleared buffer.
  SetSheetColours();
  for (const SheetText& text : kSheet) DrawText7x9(text.x, text.y, text.colour, text.text);
  FadeInScreen(kStatusFadeSteps);
  WaitForPressAndRelease();
  FadeOutScreen(kStatusFadeSteps);
  ClearAndPresent();
  ReturnToTown();
}

void ShowMapScreen() {
  FadeOutScreen(kMapFadeSteps);
  ClearAndPresent();
  // ViewImage writes straight to display memory, waits for input and fades out itself, so no wait
  // is needed here. When the file cannot be opened it returns at once.
  ViewImage(kMapPicture, kMapViewSteps);
  ClearAndPresent();
  ReturnToTown();
}

}  // namespace tour
