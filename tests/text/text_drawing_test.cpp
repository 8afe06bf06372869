/*
 * Checks how strings are laid out and coloured: fixed cells of eight pixels for the small fonts,
 * outlined and menu text built from shifted copies, and proportional spacing for the large font.
 * The tests make glyphs of a few pixels, draw a string into BackBuffer and compare the ink with a
 * picture written out by hand. WithSmallFonts writes both small font files before start-up and
 * keeps the fonts loaded while the body runs; the large font's tests write their file in SetUp and
 * load it themselves. BackBuffer keeps its ink between drawings, so a test with several cases
 * clears it before each.
 */
#include "text/text_drawing.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/headless_test.h"
#include "text/fonts.h"
#include "text/text_fixture.h"
#include "video/display.h"

namespace tour {
namespace {

using testing::BackBufferInk;
using testing::FontFile;
using testing::Ink;
using testing::PictureInk;

class TextDrawing : public testing::HeadlessTest {
 protected:
  // Runs `body` with both small fonts loaded from `file`-shaped glyphs.
  void WithSmallFonts(const std::function<void(FontFile&)>& shape,
                      const std::function<void()>& body) {
    FontFile font9(kFont7x9Layout);
    FontFile font8(kFont7x8Layout);
    // Both fonts get the same shape, so one expected picture serves for either; a shape must
    // therefore fit in eight rows.
    shape(font9);
    shape(font8);
    font9.WriteTo(directory);
    font8.WriteTo(directory);
    EXPECT_EQ(RunAfterStartUp([&] {
                LoadFont7x9();
                LoadFont7x8();
                body();
                FreeFont7x8();
                FreeFont7x9();
              }),
              0);
  }
};

const std::vector<std::string> kGlyphA = {"..1..", ".2.2.", "3...3"};
const std::vector<std::string> kGlyphB = {"11", "1.", "11", "1.", "11"};

TEST_F(TextDrawing, FixedAdvanceStringsPlaceEachCharacterEightPixelsOn) {
  using Draw = void (*)(std::int16_t, std::int16_t, std::uint16_t, std::string_view);
  const std::pair<const char*, Draw> operations[] = {
      {"7x9", DrawText7x9}, {"7x9 clipped", DrawText7x9Clipped}, {"7x8", DrawText7x8}};
  WithSmallFonts(
      [](FontFile& font) {
        font.Draw('A', kGlyphA);
        font.Draw('B', kGlyphB);
      },
      [&] {
        for (const auto& [name, draw] : operations) {
          SCOPED_TRACE(name);
          ClearBackBuffer();
          draw(10, 20, 5, "AB");
          Ink expected = PictureInk(10, 20, kGlyphA, {{'1', 5}, {'2', 6}, {'3', 7}});
          // The second character starts at 10 + 8 = 18, although the ink of 'A' is only five
          // columns wide.
          expected.merge(PictureInk(18, 20, kGlyphB, {{'1', 5}}));
          EXPECT_EQ(BackBufferInk(), expected);

          ClearBackBuffer();
          draw(10, 20, 5, "");
          // The four cells start at x 0, 8, 16 and 24, so the two 'A's belong at 8 and 24. The
          // literal is split because the hexadecimal escape would otherwise take in the 'A' after
          // it.
          draw(0, 100, 5,
               " A\x7f"
               "A");  // space and code 127 keep their cells
          expected = PictureInk(8, 100, kGlyphA, {{'1', 5}, {'2', 6}, {'3', 7}});
          expected.merge(PictureInk(24, 100, kGlyphA, {{'1', 5}, {'2', 6}, {'3', 7}}));
          EXPECT_EQ(BackBufferInk(), expected);
        }
      });
}

// A text carries at most 255 characters: the 256th of a longer view is not drawn.
TEST_F(TextDrawing, AtMost255CharactersAreDrawn) {
  WithSmallFonts([](FontFile& font) { font.Set('A', 0, 0, 1); },
                 [] {
                   // The start is x = -2032, so character 255 lands on 8 * 254 - 2032 = 0 and a
                   // character 256 would show at x 8. The clipped drawing keeps the 254 before it
                   // off the screen.
                   DrawText7x9Clipped(8 - 8 * 255, 30, 1, std::string(256, 'A'));
                   EXPECT_EQ(BackBufferInk(), (Ink{{{0, 30}, 1}}));
                 });
}

TEST_F(TextDrawing, OutlineInEqualColoursThickensTheTextByOnePixel) {
  WithSmallFonts(
      [](FontFile& font) {
        font.Draw('I', {"...", "...", "..1", "..1", "..1"});
      },
      [] {
        const OutlineColours same{7, 7, 7, 7, 7};
        DrawOutlinedText7x9(50, 60, same, "I");
        DrawOutlinedText7x8(50, 100, same, "I");
        // The stroke lies at x 52, y 62 to 64. Copies shifted by up to one pixel each way widen it
        // to x 51 to 53 and y 61 to 65, which is this block of three by five.
        Ink expected = PictureInk(51, 61, {"111", "111", "111", "111", "111"}, {{'1', 7}});
        expected.merge(PictureInk(51, 101, {"111", "111", "111", "111", "111"}, {{'1', 7}}));
        EXPECT_EQ(BackBufferInk(), expected);
      });
}

// Two inked pixels side by side: where copies meet, the later one shows, and the face is last.
TEST_F(TextDrawing, OutlineCopiesOverlapInTheirOrderWithTheFaceOnTop) {
  WithSmallFonts(
      [](FontFile& font) {
        font.Draw('-', {"...", ".11"});
      },
      [] {
        // Five different colours, so each pixel of the result tells which copy was drawn last
        // there.
        const OutlineColours colours{
            .cornerLight = 6, .edgeLight = 5, .face = 10, .edgeShade = 2, .cornerShade = 1};
        DrawOutlinedText7x9(100, 50, colours, "-");
        DrawOutlinedText7x8(100, 150, colours, "-");
        // Edges cover corners: the second pixel of the top row gets both the light corner (6) and
        // a light edge (5) and shows 5, and the third of the bottom row gets the dark corner (1)
        // and a dark edge (2) and shows 2.
        const std::vector<std::string> picture = {"6555", "5ff2", "2221"};
        const std::map<char, std::uint8_t> entries = {
            {'6', 6}, {'5', 5}, {'f', 10}, {'2', 2}, {'1', 1}};
        Ink expected = PictureInk(100, 50, picture, entries);
        expected.merge(PictureInk(100, 150, picture, entries));
        EXPECT_EQ(BackBufferInk(), expected);
      });
}

TEST_F(TextDrawing, MenuTextFaceUsesTheThreeEntriesOfItsItem) {
  // Values 1, 2 and 3 far enough apart that their rims never meet.
  WithSmallFonts(
      [](FontFile& font) {
        font.Draw('m', {"1......", ".......", "...2...", ".......", "......3"});
      },
      [] {
        // The faces start at entries 10, 22 and 40; the rims must come out the same for all three
        // items.
        for (const std::uint16_t item : {0, 4, 10}) {
          SCOPED_TRACE(item);
          ClearBackBuffer();
          DrawMenuText(20, 30, item, "m");
          const auto face = static_cast<std::uint8_t>(10 + 3 * item);
          // Every inked pixel v becomes the block L E E / E v S / S S K, each rim a ramp too:
          // value v draws in the rim's base + v - 1.
          const std::vector<std::string> picture = {"ABB......", "BaC......", "CCJDEE...",
                                                    "...EbF...", "...FFKGHH", "......HcI",
                                                    "......IIM"};
          // The picture starts one pixel left of and above (20, 30), because the rim of the
          // glyph's first pixel reaches there.
          const Ink expected = PictureInk(19, 29, picture,
                                          {{'A', 6},
                                           {'B', 5},
                                           {'C', 2},
                                           {'J', 1},
                                           {'a', face},
                                           {'D', 7},
                                           {'E', 6},
                                           {'F', 3},
                                           {'K', 2},
                                           {'b', static_cast<std::uint8_t>(face + 1)},
                                           {'G', 8},
                                           {'H', 7},
                                           {'I', 4},
                                           {'M', 3},
                                           {'c', static_cast<std::uint8_t>(face + 2)}});
          EXPECT_EQ(BackBufferInk(), expected);
        }
      });
}

class LargeText : public testing::HeadlessTest {
 protected:
  // 'a' inked in columns 3..9, 'b' in 0..9, 'c' in 16..25, all rows; the space is blank.
  void SetUp() override {
    FontFile font(kFont26x22Layout);
    font.InkColumns('a', 3, 9, 1);
    font.InkColumns('b', 0, 9, 1);
    font.InkColumns('c', 16, 25, 1);
    // Two neighbouring pixels of unequal value, the higher first: the ramp must keep them apart
    // and the solid drawing must make them one colour.
    font.Set('v', 0, 0, 7);
    font.Set('v', 1, 0, 1);
    font.WriteTo(directory);
  }

  // Keeps only the x of each inked pixel, since the spacing tests ask where glyphs stand and not
  // how they look.
  static std::set<int> InkedColumns() {
    std::set<int> columns;
    for (const auto& [at, colour] : BackBufferInk()) columns.insert(at.first);
    return columns;
  }
};

// Both ends of each range are included, so {0, 6} stands for seven columns.
std::set<int> Columns(std::initializer_list<std::pair<int, int>> ranges) {
  std::set<int> columns;
  for (const auto& [first, last] : ranges) {
    for (int col = first; col <= last; ++col) columns.insert(col);
  }
  return columns;
}

TEST_F(LargeText, BlankColumnsTakeNoRoomAndGlyphsKeepTheirGaps) {
  struct Case {
    const char* text;
    std::set<int> columns;  // relative to x
  };
  // Blank columns at the left of a glyph are dropped: 'a' starts at 0 and not at 3. After 'b' two
  // columns stay free, after 'c' only one, and a space adds seven: 2 + 7 = 9 and 1 + 7 = 8. Code 1
  // adds just two, so the second 'b' starts at 10 + 2 + 2 = 14.
  const Case cases[] = {
      {"a", Columns({{0, 6}})},
      {"bb", Columns({{0, 9}, {12, 21}})},
      {"b b", Columns({{0, 9}, {19, 28}})},  // nine free columns around the space
      {"cc", Columns({{0, 9}, {11, 20}})},   // column 25 inked: one free column
      {"c c", Columns({{0, 9}, {18, 27}})},  // and eight around the space
      {" b", Columns({{7, 16}})},
      {"b\x01"
       "b",
       Columns({{0, 9}, {14, 23}})},  // a code without a glyph spaces as a blank one
  };
  RunAfterStartUp([&] {
    LoadFont26x22();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.text);
      ClearBackBuffer();
      DrawLargeText(40, 30, 0, c.text);
      std::set<int> expected;
      for (const int col : c.columns) expected.insert(40 + col);
      EXPECT_EQ(InkedColumns(), expected);
      const Ink ink = BackBufferInk();
      // Ink is ordered by x and then y, so its first entry is the top of the leftmost column and
      // its last the bottom of the rightmost. Rows 30 to 51 are the full 22 of the glyph.
      EXPECT_EQ(ink.begin()->first.second, 30);
      EXPECT_EQ(ink.rbegin()->first.second, 51);
      ClearBackBuffer();
      // The solid drawing must place its glyphs in the same columns as the ramp.
      DrawLargeTextSolid(40, 30, 9, c.text);
      EXPECT_EQ(InkedColumns(), expected);
    }
    FreeFont26x22();
  });
}

TEST_F(LargeText, RampDrawsBasePlusValueAndSolidOneColour) {
  RunAfterStartUp([] {
    LoadFont26x22();
    // The large font adds the whole value to the base, 120 + 7 = 127 and 120 + 1 = 121, where the
    // small fonts add one less.
    DrawLargeText(100, 10, 120, "v");
    DrawLargeTextSolid(100, 50, 33, "v");
    DrawLargeText(100, 90, 250, "v");  // 250 + 7 keeps its low 8 bits
    EXPECT_EQ(BackBufferInk(), (Ink{{{100, 10}, 127},
                                    {{101, 10}, 121},
                                    {{100, 50}, 33},
                                    {{101, 50}, 33},
                                    {{100, 90}, 1},
                                    {{101, 90}, 251}}));
    FreeFont26x22();
  });
}

}  // namespace
}  // namespace tour
