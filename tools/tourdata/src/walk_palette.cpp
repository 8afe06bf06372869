/*
 * Computes the town walk's palette from formulas and short tables. MirrorWalkPalette starts from
 * an all-black palette and lays runs of entries over it in a fixed order, cutting the formula
 * results to six bits through Display. IsSteadyWalkEntry names the entries whose colour can be
 * relied on.
 */
#include "walk_palette.h"

namespace tourdata {
namespace {

// The display keeps the low six bits of every component written.
Rgb Display(int red, int green, int blue) {
  // Masking wraps instead of clamping: a red of 64 becomes 0 and 67 becomes 3.
  return Rgb{static_cast<Byte>(red & MaxComponent), static_cast<Byte>(green & MaxComponent),
             static_cast<Byte>(blue & MaxComponent)};
}

// Entry first + j gets each component's start plus j times its step; a negative step darkens the
// run.
struct LinearRange {
  int first;
  int count;
  int red, redStep, green, greenStep, blue, blueStep;
};

// The computed ramps, in the order the game writes them.
constexpr LinearRange ComputedRanges[] = {
    {64, 10, 17, 4, 17, 4, 17, 4}, {74, 10, 0, 1, 25, 4, 0, 1},      {84, 10, 0, 1, 0, 1, 25, 4},
    {94, 10, 30, 3, 15, 2, 7, 1},  {104, 5, 30, 3, 0, 1, 0, 1},      {109, 2, 7, 3, 7, 3, 10, 3},
    {111, 2, 52, 6, 52, 6, 63, 0}, {113, 1, 63, 0, 63, 0, 63, 0},    {114, 3, 15, 6, 7, 3, 2, 2},
    {117, 2, 23, 5, 23, 5, 35, 6}, {119, 5, 35, 5, 35, 6, 0, 2},     {124, 5, 0, 2, 35, 5, 35, 6},
    {129, 5, 10, 6, 4, 3, 10, 7},  {134, 5, 8, 3, 4, 0, 4, 0},       {139, 5, 4, 0, 8, 3, 4, 0},
    {144, 5, 4, 0, 4, 0, 8, 3},    {149, 5, 11, 5, 15, 5, 30, 5},    {154, 5, 5, 2, 5, 2, 5, 2},
    {159, 5, 15, 3, 7, 2, 2, 1},   {164, 5, 50, -2, 46, -5, 36, -6}, {169, 5, 0, 2, 0, 5, 0, 4},
};

constexpr Rgb FireCycle[] = {{46, 10, 10}, {51, 13, 12}, {56, 16, 14}, {56, 16, 14}, {51, 13, 12}};
constexpr Rgb WaterCycle[] = {{5, 5, 35}, {7, 7, 40}, {9, 9, 45}, {7, 7, 40}, {5, 5, 35}};

}  // namespace

Palette MirrorWalkPalette() {
  Palette palette{};
  for (int n = 1; n <= 20; ++n) palette[std::size_t(n)] = Display(3 * n + 10, 2 * n + 5, n);
  // Must follow the loop above: both write entry 20, and (40, 50, 60) has to win.
  for (int k = 0; k < 4; ++k)
    palette[std::size_t(20 + k)] = Display(40 - 8 * k, 50 - 7 * k, 60 - 8 * k);
  for (const LinearRange& range : ComputedRanges)
    for (int j = 0; j < range.count; ++j)
      palette[std::size_t(range.first + j)] =
          Display(range.red + range.redStep * j, range.green + range.greenStep * j,
                  range.blue + range.blueStep * j);
  for (int j = 0; j < CycleLength; ++j) {
    // Copied without Display, so the cycle tables must already hold values of 0..63.
    palette[std::size_t(FireCycleFirst + j)] = FireCycle[j];
    palette[std::size_t(WaterCycleFirst + j)] = WaterCycle[j];
  }
  return palette;
}

bool IsSteadyWalkEntry(Byte entry) {
  return entry <= 9 || (entry >= 64 && entry <= 173) || (entry >= 179 && entry <= 188);
}

}  // namespace tourdata
