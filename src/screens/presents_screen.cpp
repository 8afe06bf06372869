#include "screens/presents_screen.h"

#include <cstdint>
#include <string_view>

#include "graphics/images.h"
#include "input/input_queries.h"
#include "platform/machine/pc.h"
#include "text/fonts.h"
#include "text/text_drawing.h"
#include "video/display.h"
#include "video/palette_effects.h"

namespace tour {

namespace {

constexpr char kPicture[] = "pelkfin0.Btm";
constexpr std::uint8_t kRim = 1;
constexpr std::uint8_t kStudioFace = 8;
constexpr std::uint8_t kYearFace = 15;
constexpr std::uint8_t kFadeInSteps = 30;
constexpr std::uint8_t kCrossFadeSteps = 40;
constexpr std::uint8_t kFadeOutSteps = 25;
constexpr std::int16_t kMarkX = 261;
constexpr std::int16_t kMarkY = 191;
// The year mark's "C" falls between the brackets drawn at the same place.
constexpr std::string_view kYearMark = " C 1994";
constexpr std::string_view kBrackets = "[ ]";

void SetTextColours() {
  for (std::uint8_t k = 1; k <= 7; ++k) {
    SetPaletteEntry(k, k, static_cast<std::uint8_t>(3 * k), static_cast<std::uint8_t>(4 * k));
  }
  for (std::uint8_t k = 1; k <= 7; ++k) {
    SetPaletteEntry(static_cast<std::uint8_t>(7 + k), static_cast<std::uint8_t>(k + 30),
                    static_cast<std::uint8_t>(3 * k + 40), static_cast<std::uint8_t>(5 * k + 20));
  }
  for (std::uint8_t k = 1; k <= 7; ++k) {
    SetPaletteEntry(static_cast<std::uint8_t>(14 + k), static_cast<std::uint8_t>(3 * k + 40),
                    static_cast<std::uint8_t>(5 * k + 20), static_cast<std::uint8_t>(k + 30));
  }
}

// The picture is first seen in a ramp ordered by pixel index, not by its own colours.
void SetDimRamp() {
  for (int k = 1; k <= 255; ++k) {
    SetPaletteEntry(static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(k / 6),
                    static_cast<std::uint8_t>(k / 10), static_cast<std::uint8_t>(k / 20));
  }
}

void DrawOutlined(std::int16_t x, std::int16_t y, std::uint8_t face, std::string_view text) {
  DrawOutlinedText7x8(x, y, OutlineColours{kRim, kRim, face, kRim, kRim}, text);
}

}  // namespace

void ShowPresentsScreen() {
  LoadFont7x8();
  ClearBackBuffer();
  PresentBackBuffer();
  LoadImage(kPicture);
  SetTextColours();
  Palette target;
  ReadPalette(target);
  SetDimRamp();
  FadeInScreen(kFadeInSteps);
  DrawOutlined(3, 2, kStudioFace, "Korvath Soft presents-");
  DrawOutlined(kMarkX, kMarkY, kYearFace, kYearMark);
  DrawOutlined(kMarkX, kMarkY, kStudioFace, kBrackets);
  PresentBackBuffer();
  CrossFadePalette(kCrossFadeSteps, target);
  // Held input from before the screen does not count: let go, press, let go.
  WaitForPressAndRelease();
  FadeOutScreen(kFadeOutSteps);
  FreeFont7x8();
}

}  // namespace tour
