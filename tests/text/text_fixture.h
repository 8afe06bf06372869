// Small font files made by the tests, and the ink a drawing leaves in BackBuffer.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/headless_test.h"
#include "text/fonts.h"
#include "video/display.h"

namespace tour::testing {

// A font file of the given layout, every glyph blank until set.
class FontFile {
 public:
  explicit FontFile(const FontLayout& layout) : layout_(layout), bytes_(layout.FileBytes(), 0) {}

  void Set(char code, int col, int row, std::uint8_t value) {
    bytes_[Offset(static_cast<std::uint8_t>(code), col, row)] = value;
  }
  // Columns first..last of `code` inked in every row with `value`.
  void InkColumns(char code, int first, int last, std::uint8_t value) {
    for (int col = first; col <= last; ++col) {
      for (int row = 0; row < layout_.height; ++row) Set(code, col, row, value);
    }
  }
  // A glyph drawn as rows of characters: '.' blank, '1'..'9' that pixel value.
  void Draw(char code, const std::vector<std::string>& rows) {
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
      for (int col = 0; col < static_cast<int>(rows[row].size()); ++col) {
        const char c = rows[row][col];
        if (c != '.') Set(code, col, row, static_cast<std::uint8_t>(c - '0'));
      }
    }
  }
  void Fill(std::uint8_t value) { bytes_.assign(bytes_.size(), value); }

  std::vector<std::uint8_t>& Bytes() { return bytes_; }
  void WriteTo(const ScratchDirectory& directory) const {
    directory.WriteFile(layout_.fileName, bytes_);
  }

 private:
  std::size_t Offset(std::uint8_t code, int col, int row) const {
    return (code - kFirstGlyphCode) * layout_.RecordBytes() +
           static_cast<std::size_t>(col * layout_.height + row);
  }

  FontLayout layout_;
  std::vector<std::uint8_t> bytes_;
};

// Every non-zero byte of the visible part of BackBuffer, by (x, y).
using Ink = std::map<std::pair<int, int>, std::uint8_t>;

inline Ink BackBufferInk() {
  Ink ink;
  for (std::size_t i = 0; i < kScreenBytes; ++i) {
    if (BackBuffer[i] != 0) {
      ink[{static_cast<int>(i % kScreenWidth), static_cast<int>(i / kScreenWidth)}] = BackBuffer[i];
    }
  }
  return ink;
}

// The ink of a picture given as rows of characters placed with its top left at (x, y):
// '.' nothing, any other character the colour `colours` maps it to.
inline Ink PictureInk(int x, int y, const std::vector<std::string>& rows,
                      const std::map<char, std::uint8_t>& colours) {
  Ink ink;
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    for (int col = 0; col < static_cast<int>(rows[row].size()); ++col) {
      const char c = rows[row][col];
      if (c != '.') ink[{x + col, y + row}] = colours.at(c);
    }
  }
  return ink;
}

}  // namespace tour::testing
