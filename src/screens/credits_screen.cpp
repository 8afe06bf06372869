/*
 * Plays two animations from one step counter, n, over a picture that is kept in a block of its
 * own, since the text is drawn into BackBuffer. Until a press n climbs to 10 and the dedication
 * moves down; after it n runs back to 0 with the staff lines in its place. The block and the font
 * are given back once the screen has faded.
 */
#include "screens/credits_screen.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "graphics/images.h"
#include "input/input_queries.h"
#include "input/keyboard.h"
#include "platform/machine/pc.h"
#include "platform/services/bytes.h"
#include "platform/services/memory.h"
#include "text/fonts.h"
#include "text/text_drawing.h"
#include "video/display.h"
#include "video/palette_effects.h"

namespace tour {

namespace {

constexpr char kPicture[] = "Oxlit.Btm";
constexpr std::uint8_t kFadeSteps = 20;
constexpr std::uint8_t kSlideFrames = 10;

// The dedicatee fits in 24 characters, each name in 17, so every line ends on the screen
// and before the second column.
constexpr std::string_view kDedication = "        the desert wanderers";
constexpr std::string_view kProducer = "Idris Faloun";
constexpr std::string_view kArtist = "Mira Castellane";
constexpr std::string_view kProgrammer = "Teodor Vashti";
constexpr std::string_view kStudio = "Korvath";
constexpr std::size_t kDedicationIndent = 8;
static_assert(kDedication.size() <= kDedicationIndent + 24 &&
              kDedication.find_first_not_of(' ') == kDedicationIndent);
static_assert(kProducer.size() <= 17 && kArtist.size() <= 17 && kProgrammer.size() <= 17);

// Entries 1, 6 and 11 each begin a five-entry ramp made by SetCreditColours; 7 is the second entry
// of the green one.
enum Colour : std::uint8_t { kCool = 1, kGreen = 6, kWarm = 11, kDedicationColour = 7 };

struct CreditLine {
  std::int16_t x;
  // Pixels moved per step: y is this times n, so 15 ends at 150 when n is 10.
  std::uint8_t heightPerFrame;
  Colour colour;
  std::string_view text;
};

constexpr std::array<CreditLine, 2> kDedicationLines = {{
    {40, 15, kCool, "This game is dedicated to:"},
    {60, 17, kDedicationColour, kDedication},
}};

// Each name moves one pixel a step more than its heading, so the rows close up as n falls: "Art-"
// and its name stand at 90 and 99 for n = 9, both at 0 for n = 0.
constexpr std::array<CreditLine, 9> kStaffLines = {{
    {50, 5, kWarm, "Production-"},
    {60, 6, kCool, kProducer},
    {200, 6, kGreen, kStudio},
    {50, 10, kWarm, "Art-"},
    {60, 11, kCool, kArtist},
    {200, 11, kGreen, kStudio},
    {50, 14, kWarm, "Code-"},
    {60, 15, kCool, kProgrammer},
    {200, 15, kGreen, kStudio},
}};

// The ramps darken as k grows yet stay within 0 to 63: the lowest value is 63 - 9 * 5 = 18.
void SetCreditColours() {
  for (std::uint8_t k = 1; k <= 5; ++k) {
    const auto a = static_cast<std::uint8_t>(63 - 7 * k);
    SetPaletteEntry(k, a, a, static_cast<std::uint8_t>(63 - 2 * k));
  }
  for (std::uint8_t k = 1; k <= 5; ++k) {
    SetPaletteEntry(static_cast<std::uint8_t>(5 + k), static_cast<std::uint8_t>(63 - 8 * k),
                    static_cast<std::uint8_t>(63 - 4 * k), static_cast<std::uint8_t>(63 - 9 * k));
  }
  for (std::uint8_t k = 1; k <= 5; ++k) {
    const auto a = static_cast<std::uint8_t>(63 - 7 * k);
    SetPaletteEntry(static_cast<std::uint8_t>(10 + k), static_cast<std::uint8_t>(63 - 2 * k), a, a);
  }
}

template <std::size_t N>
void DrawFrame(const std::uint8_t* background, const std::array<CreditLine, N>& lines,
               std::uint8_t n) {
  // Restoring the whole picture wipes the text of the frame before, which would otherwise leave a
  // trail.
  CopyScreen(background, BackBuffer);
  for (const CreditLine& line : lines) {
    DrawText7x9Clipped(line.x, static_cast<std::int16_t>(line.heightPerFrame * n), line.colour,
                       line.text);
  }
  PresentBackBuffer();
}

}  // namespace

void ShowCredits() {
  FadeOutScreen(kFadeSteps);
  ClearBackBuffer();
  PresentBackBuffer();
  LoadImage(kPicture);
  std::uint8_t* background = AllocateBlock(kBackBufferBytes);
  CopyBytes(BackBuffer, background, kBackBufferBytes);
  SetCreditColours();
  FadeInScreen(kFadeSteps);
  LoadFont7x9();
  WaitForRelease();
  std::uint8_t n = 0;
  while (!KeyOrButtonDown()) {
    if (n < kSlideFrames) DrawFrame(background, kDedicationLines, ++n);
    machine::Halt();
  }
  // Starts wherever the slide stopped: a full one gives steps 9 down to 0, a press after three
  // frames only 2, 1 and 0.
  while (n > 0) {
    DrawFrame(background, kStaffLines, --n);
    machine::Halt();
  }
  FadeOutScreen(kFadeSteps);
  FreeFont7x9();
  ReleaseBlock(background, kBackBufferBytes);
  while (AnyKeyDown != 0) machine::Halt();
}

}  // namespace tour
