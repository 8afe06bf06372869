// Small hand-made pictures and files for the graphics tests: byte patterns that tell every
// source offset apart, and screens to compare against.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "video/display.h"

namespace tour::testing {

// A byte that differs between neighbouring offsets and across seeds, never 0, so a piece
// copied from the wrong place or not at all shows up.
inline std::uint8_t PatternByte(std::size_t offset, std::uint32_t seed = 0) {
  const std::uint32_t mixed = static_cast<std::uint32_t>(offset + 1) * 2654435761u + seed * 40503u;
  const auto value = static_cast<std::uint8_t>(mixed >> 24);
  return value == 0 ? 1 : value;
}

inline std::vector<std::uint8_t> PatternBytes(std::size_t size, std::uint32_t seed) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = PatternByte(i, seed);
  return bytes;
}

// A copy of the 64000 visible bytes of a screen.
inline std::vector<std::uint8_t> Snapshot(const std::uint8_t* screen) {
  return std::vector<std::uint8_t>(screen, screen + kScreenBytes);
}

// "" when the screen shows `expected`, else where and how it first differs.
inline std::string FirstDifference(const std::uint8_t* screen,
                                   const std::vector<std::uint8_t>& expected) {
  for (std::size_t i = 0; i < kScreenBytes; ++i) {
    if (screen[i] != expected[i]) {
      return "x " + std::to_string(i % kScreenWidth) + " y " + std::to_string(i / kScreenWidth) +
             ": " + std::to_string(screen[i]) + " instead of " + std::to_string(expected[i]);
    }
  }
  return "";
}

inline void FillScreenWithPattern(std::uint8_t* screen, std::uint32_t seed) {
  for (std::size_t i = 0; i < kScreenBytes; ++i) screen[i] = PatternByte(i, seed);
}

inline std::size_t At(int x, int y) {
  return static_cast<std::size_t>(y * kScreenWidth + x);
}

inline constexpr int kSide = 20;  // of a tile or sprite picture

// A 20 × 20 picture onto a screen copy, skipping pixels equal to `transparent` (-1: none) and
// pixels off the screen.
inline void Paint(std::vector<std::uint8_t>& screen, int x, int y, const std::uint8_t* picture,
                  int transparent = -1) {
  for (int row = 0; row < kSide; ++row) {
    for (int column = 0; column < kSide; ++column) {
      const std::uint8_t value = picture[row * kSide + column];
      const int px = x + column;
      const int py = y + row;
      if (value == transparent || px < 0 || px >= kScreenWidth || py < 0 || py >= kScreenHeight) {
        continue;
      }
      screen[At(px, py)] = value;
    }
  }
}

// Which overlay file byte a pixel of the town view's frame shows (-1: not part of the frame),
// from the file's layout: top bar, bottom bar, left bar, right bar.
inline int FrameSource(int x, int y) {
  if (x >= 220) return -1;
  if (y < 20) return 220 * y + x;
  if (y >= 180) return 4400 + 220 * (y - 180) + x;
  if (x < 20) return 8800 + 20 * (y - 20) + x;
  if (x >= 200) return 12000 + 20 * (y - 20) + x - 200;
  return -1;
}

inline void PaintFrame(std::vector<std::uint8_t>& screen,
                       const std::vector<std::uint8_t>& overlay) {
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const int source = FrameSource(x, y);
      if (source >= 0) screen[At(x, y)] = overlay[static_cast<std::size_t>(source)];
    }
  }
}

}  // namespace tour::testing
