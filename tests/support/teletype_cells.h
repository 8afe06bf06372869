// Reading the firmware teletype's characters back out of mode 13h display memory, for tests: a
// few characters drawn here by hand, dot by dot, and a row of cells matched against them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tour::testing {

// One character cell of 8 by 8 dots: lines[0] is the top line, and each string must hold eight
// characters, since CellShows reads all eight without checking the length.
struct HandDrawnCharacter {
  char code;
  std::string_view lines[8];
};

// '#': white (colour 15), '.': colour 0.
inline constexpr HandDrawnCharacter kHandDrawn[] = {
    {' ',
     {"........", "........", "........", "........", "........", "........", "........",
      "........"}},
    {'0',
     {"..####..", ".##..##.", ".##.###.", ".######.", ".###.##.", ".##..##.", "..####..",
      "........"}},
    {'1',
     {"...##...", "..###...", "...##...", "...##...", "...##...", "...##...", "..####..",
      "........"}},
    {'2',
     {"..####..", ".##..##.", ".....##.", "....##..", "...##...", "..##....", ".######.",
      "........"}},
    {'5',
     {".######.", ".##.....", ".#####..", ".....##.", ".....##.", ".##..##.", "..####..",
      "........"}},
    {'R',
     {".#####..", ".##..##.", ".##..##.", ".#####..", ".####...", ".##.##..", ".##..##.",
      "........"}},
    {'e',
     {"........", "........", "..####..", ".##..##.", ".######.", ".##.....", "..####..",
      "........"}},
    {'i',
     {"...##...", "........", "..###...", "...##...", "...##...", "...##...", "..####..",
      "........"}},
    {'m',
     {"........", "........", ".##.##..", ".######.", ".##.#.#.", ".##.#.#.", ".##.#.#.",
      "........"}},
    {'n',
     {"........", "........", ".#####..", ".##..##.", ".##..##.", ".##..##.", ".##..##.",
      "........"}},
    {'o',
     {"........", "........", "..####..", ".##..##.", ".##..##.", ".##..##.", "..####..",
      "........"}},
    {'r',
     {"........", "........", ".#####..", ".##..##.", ".##.....", ".##.....", ".##.....",
      "........"}},
    {'t',
     {"..##....", "..##....", ".####...", "..##....", "..##....", "..##.##.", "...###..",
      "........"}},
    {'u',
     {"........", "........", ".##..##.", ".##..##.", ".##..##.", ".##..##.", "..#####.",
      "........"}},
};

inline constexpr int kCellsPerRow = 40;
// One byte per dot: 40 cells of 8 dots fill the 320 bytes of a line.
inline constexpr int kLineBytes = 320;

// Compares all 64 dots exactly, so a dot in a third colour makes the cell match nothing. The
// memory must reach to the end of the cell, for the index is not checked.
inline bool CellShows(std::span<const std::uint8_t> memory, int row, int column,
                      const HandDrawnCharacter& character) {
  for (int line = 0; line < 8; ++line) {
    for (int dot = 0; dot < 8; ++dot) {
      const auto at = static_cast<std::size_t>((row * 8 + line) * kLineBytes + column * 8 + dot);
      const std::uint8_t expected =
          character.lines[line][static_cast<std::size_t>(dot)] == '#' ? 15 : 0;
      if (memory[at] != expected) return false;
    }
  }
  return true;
}

// One character per cell of a character row: the hand-drawn one it shows, or '?'.
inline std::string TeletypeRow(std::span<const std::uint8_t> memory, int row) {
  std::string text;
  for (int column = 0; column < kCellsPerRow; ++column) {
    // A blank cell matches the hand-drawn space, so '?' means that something else is on the
    // screen, or a character that has no drawing in the table.
    char shown = '?';
    for (const HandDrawnCharacter& character : kHandDrawn) {
      // The search goes on after a match, which does no harm: no two drawings are alike, so at
      // most one fits a cell.
      if (CellShows(memory, row, column, character)) shown = character.code;
    }
    text += shown;
  }
  return text;
}

}  // namespace tour::testing
