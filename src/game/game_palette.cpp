#include "game/game_palette.h"

#include <array>

#include "video/display.h"
#include "video/palette_effects.h"

namespace tour {

namespace {

// A range of entries whose components grow linearly with j, the position in the range.
struct Ramp {
  int first;
  int count;
  int red, redStep;
  int green, greenStep;
  int blue, blueStep;
};

// Written in this order.
constexpr std::array<Ramp, 21> kGameRamps = {{
    {64, 10, 17, 4, 17, 4, 17, 4}, {74, 10, 0, 1, 25, 4, 0, 1},      {84, 10, 0, 1, 0, 1, 25, 4},
    {94, 10, 30, 3, 15, 2, 7, 1},  {104, 5, 30, 3, 0, 1, 0, 1},      {109, 2, 7, 3, 7, 3, 10, 3},
    {111, 2, 52, 6, 52, 6, 63, 0}, {113, 1, 63, 0, 63, 0, 63, 0},    {114, 3, 15, 6, 7, 3, 2, 2},
    {117, 2, 23, 5, 23, 5, 35, 6}, {119, 5, 35, 5, 35, 6, 0, 2},     {124, 5, 0, 2, 35, 5, 35, 6},
    {129, 5, 10, 6, 4, 3, 10, 7},  {134, 5, 8, 3, 4, 0, 4, 0},       {139, 5, 4, 0, 8, 3, 4, 0},
    {144, 5, 4, 0, 4, 0, 8, 3},    {149, 5, 11, 5, 15, 5, 30, 5},    {154, 5, 5, 2, 5, 2, 5, 2},
    {159, 5, 15, 3, 7, 2, 2, 1},   {164, 5, 50, -2, 46, -5, 36, -6}, {169, 5, 0, 2, 0, 5, 0, 4},
}};

// The two cycled ranges rise for three entries and fall back for two, so they shimmer
// smoothly as they rotate.
constexpr int kCycleLength = 5;
struct CycledRange {
  Ramp rising;
  Ramp falling;
};
constexpr std::array<CycledRange, 2> kCycledRanges = {{
    {{179, 3, 46, 5, 10, 3, 10, 2}, {182, 2, 56, -5, 16, -3, 14, -2}},
    {{184, 3, 5, 2, 5, 2, 35, 5}, {187, 2, 7, -2, 7, -2, 40, -5}},
}};

constexpr int kTownRampLength = 20;
constexpr int kTownShadeFirst = 20;
constexpr int kTownShadeCount = 4;
constexpr int kTalkBoxFirst = 10;
constexpr int kTalkBoxCount = 3;

// Components are passed on unmasked: the DAC keeps their low six bits, which the tile
// colours rely on (red 64 and 67 of the town ramp show as 0 and 3).
void SetEntry(int index, int red, int green, int blue) {
  SetPaletteEntry(static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(red),
                  static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(blue));
}

void WriteRamp(const Ramp& ramp) {
  for (int j = 0; j < ramp.count; ++j) {
    SetEntry(ramp.first + j, ramp.red + ramp.redStep * j, ramp.green + ramp.greenStep * j,
             ramp.blue + ramp.blueStep * j);
  }
}

void WriteTownRamp() {
  for (int n = 1; n <= kTownRampLength; ++n) SetEntry(n, 3 * n + 10, 2 * n + 5, n);
}

void RotateDown(int first) {
  PaletteEntry saved;
  GetPaletteEntry(static_cast<std::uint8_t>(first), saved.red, saved.green, saved.blue);
  for (int k = 0; k < kCycleLength - 1; ++k) {
    PaletteEntry next;
    GetPaletteEntry(static_cast<std::uint8_t>(first + k + 1), next.red, next.green, next.blue);
    SetEntry(first + k, next.red, next.green, next.blue);
  }
  SetEntry(first + kCycleLength - 1, saved.red, saved.green, saved.blue);
}

}  // namespace

void BuildGamePalette() {
  for (const Ramp& ramp : kGameRamps) WriteRamp(ramp);
  for (const CycledRange& range : kCycledRanges) {
    WriteRamp(range.rising);
    WriteRamp(range.falling);
  }
}

void CycleGamePalette() {
  for (const CycledRange& range : kCycledRanges) RotateDown(range.rising.first);
}

void SetTownPalette() {
  for (int i = 0; i < static_cast<int>(kPaletteEntries); ++i) SetEntry(i, 0, 0, 0);
  WriteTownRamp();
  for (int k = 0; k < kTownShadeCount; ++k) {
    SetEntry(kTownShadeFirst + k, 40 - 8 * k, 50 - 7 * k, 60 - 8 * k);
  }
  BuildGamePalette();
}

void RestoreTownPalette() {
  BuildGamePalette();
  WriteTownRamp();
}

void SetTalkBoxPalette() {
  for (int k = 0; k < kTalkBoxCount; ++k) {
    SetEntry(kTalkBoxFirst + k, 63 - 7 * k, 59 - 10 * k, 54 - 14 * k);
  }
}

}  // namespace tour
