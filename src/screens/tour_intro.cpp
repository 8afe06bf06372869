/*
 * Plays one screen from start to finish: it fades in a picture, types two fixed pages over a
 * panel, then fades out and clears the screen. TypeMessage does both the typing and the wait for a
 * press, so no input is handled here. The font, the panel and the heap message block are acquired
 * before the first page is typed, and all three are released at the end. One block serves both
 * pages, the second overwriting the first.
 */
#include "screens/tour_intro.h"

#include <array>
#include <cstdint>
#include <new>
#include <string_view>

#include "graphics/images.h"
#include "graphics/panels.h"
#include "platform/services/bytes.h"
#include "platform/services/files.h"
#include "platform/services/memory.h"
#include "text/fonts.h"
#include "text/message_typing.h"
#include "video/display.h"
#include "video/palette_effects.h"

namespace tour {

namespace {

constexpr char kPicture[] = "oasis01.btm";
constexpr char kTextPanelFile[] = "POPTXTBK.GRD";
constexpr char kOperation[] = "ShowTourIntro";
constexpr std::uint8_t kTextColour = 10;
constexpr std::uint8_t kQuietFadeSteps = 10;
constexpr std::uint8_t kFadeSteps = 50;

using Page = std::array<std::string_view, kMessageLines>;

constexpr Page kPageOne = {
    " Tavrin is about to take you on a tour", "of a small destert town built around  ",
    "an oasis. This town is not unlike the ", "town you will find east of the Realm  ",
    "of Ysdal in the final version of PELK.",
};

constexpr Page kPageTwo = {
    " You can activate rain in this demo by",   "hitting \"r\" while you are walking     ",
    "around the town. This looks a little  ",   "odd when you enter houses. You can hit",
    "\"t\" to turn it back off. Have fun..   ",
};

constexpr bool EveryLineFull(const Page& page) {
  // A page with fewer than five initialisers would hold empty views, and their size of 0 fails
  // this test at compile time.
  for (std::string_view line : page) {
    if (line.size() != kMessageLineLength) return false;
  }
  return true;
}
static_assert(EveryLineFull(kPageOne) && EveryLineFull(kPageTwo),
              "trailing spaces are part of every line");

void LoadOwnTextPanel() {
  TextPanel = AllocateBlock(kTextPanelBytes);
  ReadCheckedRecord(kTextPanelFile, {TextPanel, kTextPanelBytes}, kOperation);
}

void SetIntroColours() {
  for (std::uint8_t k = 1; k <= 9; ++k) {
    SetPaletteEntry(k, static_cast<std::uint8_t>(3 * k + 10), static_cast<std::uint8_t>(2 * k + 5),
                    k);
  }
  // Text is typed in colour 10 and glyph value v draws in 10 + v - 1, so values 1 to 3 use these
  // entries, darkening from (63, 59, 54) to (49, 39, 26).
  for (std::uint8_t k = 0; k < 3; ++k) {
    SetPaletteEntry(static_cast<std::uint8_t>(10 + k), static_cast<std::uint8_t>(63 - 7 * k),
                    static_cast<std::uint8_t>(59 - 10 * k), static_cast<std::uint8_t>(54 - 14 * k));
  }
}

void StorePage(MessageBlock& block, const Page& page) {
  for (std::size_t line = 0; line < kMessageLines; ++line) {
    block[line].length = kMessageLineLength;
    // Exactly 38 bytes are copied, with no terminator; the static_assert on both pages guarantees
    // that the source holds that many.
    CopyBytes(page[line].data(), block[line].characters.data(), kMessageLineLength);
  }
}

// The block lives on the heap like every other buffer of a screen, so the ledger sees it.
MessageBlock& AllocateMessageBlock() {
  // Without an initialiser the characters are indeterminate, so StorePage must fill the block
  // before it is typed.
  return *new (AllocateBlock(sizeof(MessageBlock))) MessageBlock;
}

void ReleaseMessageBlock(MessageBlock& block) {
  ReleaseBlock(&block, sizeof(MessageBlock));
}

}  // namespace

void ShowTourIntro() {
  LoadFont7x9();
  LoadOwnTextPanel();
  MessageBlock& message = AllocateMessageBlock();
  FadeOutScreen(kQuietFadeSteps);
  ClearBackBuffer();
  PresentBackBuffer();
  LoadImage(kPicture);
  SetIntroColours();
  FadeInScreen(kFadeSteps);
  DrawTextPanel();
  WaitVerticalRetrace();
  PresentBackBuffer();
  StorePage(message, kPageOne);
  TypeMessage(message, kTextColour);
  // TypeMessage draws ink and erases nothing, so a fresh panel has to cover page one first.
  DrawTextPanel();
  StorePage(message, kPageTwo);
  TypeMessage(message, kTextColour);
  FadeOutScreen(kFadeSteps);
  ClearBackBuffer();
  PresentBackBuffer();
  FreeFont7x9();
  FreeTextPanel();
  ReleaseMessageBlock(message);
}

}  // namespace tour
