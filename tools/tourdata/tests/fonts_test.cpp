// The three font files: every glyph inked but the space, each in its own
// range of pixel values, and the title face proportional.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "data_pack.h"
#include "glyphs.h"

namespace tourdata {
namespace {

// maxValue is the highest pixel value the font may hold; 0 means no ink.
struct FontCase {
  const char* name;
  int width, height, maxValue;
};
constexpr FontCase Fonts[] = {
    {"CL7X9.Fnt", 7, 9, 3}, {"CL7X8.Fnt", 7, 8, 7}, {"BW26X22.Fnt", 26, 22, 7}};

Bytes PackFile(const std::string& name) {
  for (DataFile& file : BuildDataPack())
    if (file.name == name) return std::move(file.bytes);
  // An unknown name gives no bytes, so the size check below fails, and file.at throws rather than
  // reading past the end.
  return {};
}

// Inked pixels of glyph g, and how many of its columns hold ink.
struct GlyphInk {
  int pixels = 0;
  int columns = 0;
  std::set<int> values;
};

GlyphInk InkOf(const Bytes& file, const FontCase& font, int glyph) {
  GlyphInk ink;
  // Glyphs follow the character codes from the space up, and pixels run down each column. 'A' in
  // the 7 by 9 font is glyph 65 - 32 = 33, starting at byte 33 * 63 = 2079; its column 2, row 3
  // lies 2 * 9 + 3 = 21 bytes further, at 2100.
  const std::size_t record = std::size_t(glyph * font.width * font.height);
  for (int column = 0; column < font.width; ++column) {
    bool inked = false;
    for (int row = 0; row < font.height; ++row) {
      const int value = file.at(record + std::size_t(column * font.height + row));
      if (value == 0) continue;
      ++ink.pixels;
      inked = true;
      ink.values.insert(value);
    }
    ink.columns += inked;
  }
  return ink;
}

TEST(Fonts, EveryGlyphButTheSpaceIsInkedWithinTheFontsValues) {
  for (const FontCase& font : Fonts) {
    const Bytes file = PackFile(font.name);
    ASSERT_EQ(file.size(), std::size_t(95 * font.width * font.height)) << font.name;
    EXPECT_EQ(InkOf(file, font, 0).pixels, 0) << font.name << " space";
    std::set<int> allValues;
    for (int glyph = 1; glyph < 95; ++glyph) {
      const GlyphInk ink = InkOf(file, font, glyph);
      EXPECT_GT(ink.pixels, 0) << font.name << " '" << char(32 + glyph) << "'";
      for (int value : ink.values)
        EXPECT_LE(value, font.maxValue) << font.name << " '" << char(32 + glyph) << "'";
      allValues.insert(ink.values.begin(), ink.values.end());
    }
    // InkOf leaves out zeros and the check above caps the values, so a count equal to maxValue
    // means every value from 1 to maxValue occurs in some glyph.
    EXPECT_EQ(int(allValues.size()), font.maxValue)
        << font.name << " leaves part of its ramp unused";
  }
}

TEST(Fonts, SmallFaceDrawsEveryGlyphMainlyInValueOne) {
  const FontCase& font = Fonts[0];
  const Bytes file = PackFile(font.name);
  for (int glyph = 1; glyph < 95; ++glyph) {
    std::array<int, 4> counts{};
    const std::size_t record = std::size_t(glyph * font.width * font.height);
    // Only counts matter here, so the column order can be ignored; the mask keeps the index inside
    // the four counters.
    for (std::size_t i = 0; i < std::size_t(font.width * font.height); ++i)
      ++counts[file.at(record + i) & 3];
    // Values 1 and 2 are the letter itself (3 its shadow): 1 carries it.
    EXPECT_GT(counts[1], 0) << char(32 + glyph);
    EXPECT_GE(counts[1], counts[2]) << char(32 + glyph);
  }
}

TEST(Fonts, TitleFaceIsProportional) {
  const FontCase& font = Fonts[2];
  const Bytes file = PackFile(font.name);
  // Every cell is 26 columns wide, so the inked columns are what shows a letter's width.
  auto columns = [&](char c) { return InkOf(file, font, c - 32).columns; };
  EXPECT_LT(columns('i'), columns('M'));
  EXPECT_LT(columns('l'), columns('n'));
  EXPECT_LT(columns('!'), columns('W'));
  std::set<int> widths;
  for (int glyph = 1; glyph < 95; ++glyph) widths.insert(InkOf(file, font, glyph).columns);
  EXPECT_GE(widths.size(), 4u);
}

TEST(GlyphText, FaultsNameTheirLine) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const std::string row = "......\n";
  std::string eight;
  for (int i = 0; i < 8; ++i) eight += row;
  // Eight rows of six characters make a whole glyph: the first case stops after one, while the
  // last completes 'A' and so gets as far as the check for glyphs never given. Only part of each
  // message is compared.
  const Case cases[] = {
      {"= A\n" + row, "glyph rows are 6 characters"},
      {"= A\n#..x..\n", "line 2: only '#' and '.'"},
      {"A\n", "line 1: expected \"= c\""},
      {"= A\n" + eight, "no glyph for ' '"},
  };
  for (const Case& c : cases) {
    BaseGlyphs glyphs{};
    std::string error;
    EXPECT_FALSE(ParseBaseGlyphs(c.text, glyphs, error)) << c.text;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace tourdata
