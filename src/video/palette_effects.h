// Palette effects: the fades, menu highlights, upper-half rotation and brown tint that every
// screen uses. They work on the DAC colour table only, never on the pixels, and keep no state
// between calls: the DAC is the state. Used by the front-end screens, the image viewer, the
// town walk and the in-game menu.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "video/display.h"

namespace tour {

struct PaletteEntry {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

// 256 entries in DAC order, red, green, blue each 0..63: the layout of an image file's palette.
using Palette = std::array<PaletteEntry, kPaletteEntries>;
inline constexpr std::size_t kPaletteBytes = 768;
static_assert(sizeof(Palette) == kPaletteBytes, "a Palette is the 768 bytes of the file layout");

// A palette as stored in an image file: red, green, blue per entry, entry 0 first.
Palette PaletteFromBytes(std::span<const std::uint8_t, kPaletteBytes> bytes);

// Reads the 256 DAC entries, entry 0 first.
void ReadPalette(Palette& palette);

// Every fade takes a step count N (0 is taken as 1) and makes N + 1 passes; a pass writes all
// 256 entries, entry 0 first, then waits for one vertical retrace.

// Takes the DAC as the goal, blacks it, presents BackBuffer and fades up to the goal.
void FadeInScreen(std::uint8_t steps);
// Fades the DAC down to black; the first pass writes the colours unchanged.
void FadeOutScreen(std::uint8_t steps);
// Fades from black up to `palette` without blacking the DAC first and without presenting.
void FadeInPalette(std::uint8_t steps, const Palette& palette);
// Blends the DAC into `palette`; the first pass writes the current colours, the last the target.
void CrossFadePalette(std::uint8_t steps, const Palette& palette);

// One fade pass without its retrace wait: every entry written as component × pass div steps.
// `steps` must not be 0.
void WriteScaledPalette(const Palette& palette, std::uint8_t pass, std::uint8_t steps);

// Writes entries 128..255 of `palette` into DAC entries 128..255 rotated by `shift` positions:
// palette entry 128 + k goes to DAC entry 128 + (shift + k) mod 128. Entries 0..127 untouched.
void RotateUpperPalette(std::uint8_t shift, const Palette& palette);
// value + 128 below 128, else value: always 128..255.
std::uint8_t UpperPaletteIndex(std::uint8_t value);

// Menu item i owns entries 10 + 3i, 11 + 3i and 12 + 3i (low byte of the 16-bit number).
void HighlightMenuItem(std::uint8_t item);
void DimMenuItem(std::uint8_t item);

// Every DAC entry becomes the brown shade (g, g div 2, g div 4) of its grey level g.
void TintPaletteBrown();

}  // namespace tour
