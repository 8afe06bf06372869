/*
 * Fills runs of palette entries by blending between colour stops in integer arithmetic, and
 * derives two values from finished colours: a brown-tinted copy of a palette and a weighted
 * brightness.
 */
#include "image_palette.h"

#include <algorithm>
#include <vector>

namespace tourdata {

void SetGradient(Palette& palette, int first, int count, std::initializer_list<Rgb> stops) {
  const std::vector<Rgb> points(stops);
  const int segments = int(points.size()) - 1;
  for (int i = 0; i < count; ++i) {
    if (segments == 0) {
      palette[std::size_t(first + i)] = points[0];
      continue;
    }
    // Position along the whole run in 1/1000ths, split into its segment.
    const int along = count == 1 ? 0 : i * 1000 * segments / (count - 1);
    // The last entry has along equal to 1000 * segments. The min keeps it in the last segment with
    // t = 1000, which yields exactly the final stop instead of reading past the points.
    const int segment = std::min(along / 1000, segments - 1);
    const int t = along - segment * 1000;
    const Rgb a = points[std::size_t(segment)], b = points[std::size_t(segment + 1)];
    auto mix = [t](Byte from, Byte to) {
      return static_cast<Byte>((from * (1000 - t) + to * t + 500) / 1000);
    };
    palette[std::size_t(first + i)] =
        Rgb{mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue)};
  }
}

Palette TintedBrown(const Palette& palette) {
  Palette tinted{};
  for (std::size_t i = 0; i < PaletteEntries; ++i) {
    const int grey = (palette[i].red + palette[i].green + palette[i].blue) / 3;
    tinted[i] = Rgb{Byte(grey), Byte(grey / 2), Byte(grey / 4)};
  }
  return tinted;
}

int Brightness(Rgb colour) {
  return colour.red * 299 + colour.green * 587 + colour.blue * 114;
}

}  // namespace tourdata
