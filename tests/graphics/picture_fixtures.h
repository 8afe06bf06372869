// Small hand-made pictures and files for the graphics tests: byte patterns that tell every
// source offset apart, and screens to compare against.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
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

inline void FillScreenWithPattern(std::uint8_t* screen, std::uint32_t seed) {
  for (std::size_t i = 0; i < kScreenBytes; ++i) screen[i] = PatternByte(i, seed);
}

inline std::size_t At(int x, int y) {
  return static_cast<std::size_t>(y * kScreenWidth + x);
}

}  // namespace tour::testing
