/*
 * Turns the glyph text into 6 x 8 grids of ink flags and draws small text with them. LineReader
 * hands out the lines that matter, ReadHeader turns a "= c" line into a character code, and
 * ParseBaseGlyphs reads the eight rows that must follow it. EmbeddedBaseGlyphs runs that parser
 * over the compiled-in text and keeps the result for DrawBaseText and other callers.
 */
#include "glyphs.h"

#include <cstdio>
#include <cstdlib>

namespace tourdata {

extern const std::string_view EmbeddedText_glyphs;

namespace {

struct LineReader {
  std::string_view rest;
  // Skipped lines are counted too, so messages name the true line; once the text runs out it stays
  // at the last one.
  int number = 0;
  bool Next(std::string_view& line) {
    while (!rest.empty()) {
      const std::size_t end = rest.find('\n');
      line = rest.substr(0, end);
      rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
      ++number;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      // Comments are "# " lines; glyph rows never hold a space.
      if (!line.empty() && !line.starts_with("# ") && line != "#") return true;
    }
    return false;
  }
};

std::string AtLine(int line, const std::string& what) {
  return "glyphs.txt line " + std::to_string(line) + ": " + what;
}

bool ReadHeader(std::string_view line, int& code) {
  if (line.size() < 3 || line.substr(0, 2) != "= ") return false;
  const std::string_view name = line.substr(2);
  // The space has to be spelled out, as the byte test below refuses ' ', control characters and
  // codes above 126. That keeps the index in ParseBaseGlyphs within 0..94.
  if (name == "space") {
    code = ' ';
    return true;
  }
  // As a byte: a plain char may be signed or not, depending on the machine.
  const auto glyph = name.empty() ? 0 : static_cast<unsigned char>(name[0]);
  if (name.size() != 1 || glyph <= ' ' || glyph > LastGlyphCode) return false;
  code = glyph;
  return true;
}

}  // namespace

// Fills glyphs in place, so a fault can leave the array half written. A glyph given twice keeps
// its later shape.
bool ParseBaseGlyphs(std::string_view text, BaseGlyphs& glyphs, std::string& error) {
  std::array<bool, GlyphCount> seen{};
  LineReader reader{text};
  std::string_view line;
  while (reader.Next(line)) {
    int code = 0;
    if (!ReadHeader(line, code)) {
      error = AtLine(reader.number, "expected \"= c\" to start a glyph");
      return false;
    }
    BaseGlyph& glyph = glyphs[std::size_t(code - FirstGlyphCode)];
    for (int row = 0; row < BaseGlyphHeight; ++row) {
      if (!reader.Next(line) || line.size() != BaseGlyphWidth) {
        error = AtLine(reader.number, "glyph rows are 6 characters of '#' and '.'");
        return false;
      }
      for (int column = 0; column < BaseGlyphWidth; ++column) {
        const char c = line[std::size_t(column)];
        if (c != '#' && c != '.') {
          error = AtLine(reader.number, "only '#' and '.' draw a glyph");
          return false;
        }
        glyph[std::size_t(row)][std::size_t(column)] = c == '#';
      }
    }
    seen[std::size_t(code - FirstGlyphCode)] = true;
  }
  // The flags tell a glyph drawn blank from one never given.
  for (std::size_t i = 0; i < GlyphCount; ++i)
    if (!seen[i]) {
      error = "glyphs.txt has no glyph for '" + std::string(1, char(FirstGlyphCode + int(i))) + "'";
      return false;
    }
  return true;
}

const BaseGlyphs& EmbeddedBaseGlyphs() {
  static const BaseGlyphs glyphs = [] {
    BaseGlyphs parsed{};
    std::string error;
    if (!ParseBaseGlyphs(EmbeddedText_glyphs, parsed, error)) {
      std::fprintf(stderr, "tourdata: %s\n", error.c_str());
      std::exit(1);
    }
    return parsed;
  }();
  return glyphs;
}

void DrawBaseText(Canvas& canvas, int x, int y, std::string_view text, Byte ink) {
  const BaseGlyphs& glyphs = EmbeddedBaseGlyphs();
  for (char c : text) {
    if (c >= FirstGlyphCode && c <= LastGlyphCode) {
      const BaseGlyph& glyph = glyphs[std::size_t(c - FirstGlyphCode)];
      for (int row = 0; row < BaseGlyphHeight; ++row)
        for (int column = 0; column < BaseGlyphWidth; ++column)
          if (glyph[std::size_t(row)][std::size_t(column)])
            PutPixel(canvas, x + column, y + row, ink);
    }
    // A character without a glyph still takes its 6 pixels, in step with BaseTextWidth: 5 bytes
    // are 30 pixels wide.
    x += BaseGlyphWidth;
  }
}

int BaseTextWidth(std::string_view text) {
  return int(text.size()) * BaseGlyphWidth;
}

}  // namespace tourdata
