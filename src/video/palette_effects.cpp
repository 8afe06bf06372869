/*
 * Computes fades, tints and menu shades, and sends each resulting colour through WriteEntry to the
 * display's colour table. An effect that starts from the colours on screen reads them once into a
 * local palette before its first write and computes each pass from that copy, so rounding does not
 * build up from pass to pass. The fades from black share FadeUp, while the cross fade mixes two
 * palettes. The public fades turn a step count of 0 into 1 before any division; WriteScaledPalette
 * leaves that to its caller.
 */
#include "video/palette_effects.h"

namespace tour {

namespace {

constexpr std::uint8_t kUpperHalf = 128;

struct MenuItemShades {
  std::array<PaletteEntry, 3> light;
  std::array<PaletteEntry, 3> dim;
};
// The dim set starts with the last colour of the light set.
constexpr MenuItemShades kMenuItemShades = {
    .light = {{{63, 55, 33}, {50, 45, 25}, {41, 36, 21}}},
    .dim = {{{41, 36, 21}, {35, 30, 18}, {30, 25, 15}}},
};
constexpr std::uint16_t kFirstMenuItemEntry = 10;
constexpr std::uint16_t kEntriesPerMenuItem = 3;

void WriteEntry(std::uint8_t index, const PaletteEntry& entry) {
  SetPaletteEntry(index, entry.red, entry.green, entry.blue);
}

void WritePalette(const Palette& palette) {
  // The counter is wider than the 8-bit index because a std::uint8_t would wrap from 255 to 0 and
  // never reach 256.
  for (std::size_t i = 0; i < kPaletteEntries; ++i) {
    WriteEntry(static_cast<std::uint8_t>(i), palette[i]);
  }
}

void WriteBlack() {
  WritePalette(Palette{});
}

std::uint8_t AtLeastOne(std::uint8_t steps) {
  return steps == 0 ? 1 : steps;
}

std::uint8_t Scale(std::uint8_t component, int pass, int steps) {
  // Multiplies before dividing: 63 at pass 5 of 10 gives 315 / 10 = 31, where 5 / 10 first would
  // give 0. The last pass returns the component exactly.
  return static_cast<std::uint8_t>(component * pass / steps);
}

// Components above 63 are outside a palette's contract; int keeps the sum exact for them too.
std::uint8_t Blend(std::uint8_t target, std::uint8_t current, int pass, int steps) {
  // The weights add up to steps, and the single division keeps equal colours steady: 7 and 7 at
  // pass 1 of 4 give 28 / 4 = 7, while two separate divisions would give 1 + 5 = 6.
  return static_cast<std::uint8_t>((target * pass + current * (steps - pass)) / steps);
}

void WriteBlendedPalette(const Palette& target, const Palette& current, int pass, int steps) {
  for (std::size_t i = 0; i < kPaletteEntries; ++i) {
    WriteEntry(static_cast<std::uint8_t>(i), {Blend(target[i].red, current[i].red, pass, steps),
                                              Blend(target[i].green, current[i].green, pass, steps),
                                              Blend(target[i].blue, current[i].blue, pass, steps)});
  }
}

void FadeUp(const Palette& goal, std::uint8_t steps) {
  // An int can pass 255, so the loop also ends when steps is 255.
  for (int pass = 0; pass <= steps; ++pass) {
    WriteScaledPalette(goal, static_cast<std::uint8_t>(pass), steps);
    WaitVerticalRetrace();
  }
}

void WriteMenuItem(std::uint8_t item, const std::array<PaletteEntry, 3>& shades) {
  // Item 2 starts at 10 + 3 * 2 = 16 and fills 16 to 18. Item 82 starts at 256, which the cast
  // below turns into entry 0.
  const auto first = static_cast<std::uint16_t>(kFirstMenuItemEntry + kEntriesPerMenuItem * item);
  for (std::size_t k = 0; k < shades.size(); ++k) {
    WriteEntry(static_cast<std::uint8_t>(first + k), shades[k]);
  }
}

}  // namespace

Palette PaletteFromBytes(std::span<const std::uint8_t, kPaletteBytes> bytes) {
  Palette palette;
  for (std::size_t i = 0; i < kPaletteEntries; ++i) {
    palette[i] = {bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
  }
  return palette;
}

void ReadPalette(Palette& palette) {
  for (std::size_t i = 0; i < kPaletteEntries; ++i) {
    GetPaletteEntry(static_cast<std::uint8_t>(i), palette[i].red, palette[i].green,
                    palette[i].blue);
  }
}

void WriteScaledPalette(const Palette& palette, std::uint8_t pass, std::uint8_t steps) {
  for (std::size_t i = 0; i < kPaletteEntries; ++i) {
    WriteEntry(static_cast<std::uint8_t>(i),
               {Scale(palette[i].red, pass, steps), Scale(palette[i].green, pass, steps),
                Scale(palette[i].blue, pass, steps)});
  }
}

void FadeInScreen(std::uint8_t steps) {
  steps = AtLeastOne(steps);
  Palette goal;
  // The goal must be read before WriteBlack, or the fade would end in black.
  ReadPalette(goal);
  WriteBlack();
  // The new picture goes up while every colour is black, so it never shows in old colours.
  PresentBackBuffer();
  FadeUp(goal, steps);
}

void FadeOutScreen(std::uint8_t steps) {
  steps = AtLeastOne(steps);
  Palette source;
  ReadPalette(source);
  // pass has to be signed: it ends the loop by reaching -1, after pass 0 has written black.
  for (int pass = steps; pass >= 0; --pass) {
    WriteScaledPalette(source, static_cast<std::uint8_t>(pass), steps);
    WaitVerticalRetrace();
  }
}

void FadeInPalette(std::uint8_t steps, const Palette& palette) {
  const Palette goal = palette;
  FadeUp(goal, AtLeastOne(steps));
}

void CrossFadePalette(std::uint8_t steps, const Palette& palette) {
  const Palette target = palette;
  Palette current;
  ReadPalette(current);
  steps = AtLeastOne(steps);
  for (int pass = 0; pass <= steps; ++pass) {
    WriteBlendedPalette(target, current, pass, steps);
    WaitVerticalRetrace();
  }
}

void RotateUpperPalette(std::uint8_t shift, const Palette& palette) {
  for (std::size_t j = kUpperHalf; j < kPaletteEntries; ++j) {
    // The sum is cut to 8 bits and a result below 128 is lifted back: shift 5 sends entry 251 to
    // 256, then 0, then 128. Colours come from the argument and not the DAC, so successive shifts
    // do not add up.
    WriteEntry(UpperPaletteIndex(static_cast<std::uint8_t>(shift + j)), palette[j]);
  }
}

std::uint8_t UpperPaletteIndex(std::uint8_t value) {
  return value < kUpperHalf ? static_cast<std::uint8_t>(value + kUpperHalf) : value;
}

void HighlightMenuItem(std::uint8_t item) {
  WriteMenuItem(item, kMenuItemShades.light);
}

void DimMenuItem(std::uint8_t item) {
  WriteMenuItem(item, kMenuItemShades.dim);
}

void TintPaletteBrown() {
  Palette palette;
  ReadPalette(palette);
  for (std::size_t i = 0; i < kPaletteEntries; ++i) {
    // The sum is an int, so it cannot overflow. A colour of 60, 30, 15 has grey 35 and becomes 35,
    // 17, 8; a second call would take that to grey 20, so repeated calls darken the screen.
    const auto grey =
        static_cast<std::uint8_t>((palette[i].red + palette[i].green + palette[i].blue) / 3);
    WriteEntry(static_cast<std::uint8_t>(i),
               {grey, static_cast<std::uint8_t>(grey / 2), static_cast<std::uint8_t>(grey / 4)});
  }
}

}  // namespace tour
