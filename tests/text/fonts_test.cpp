/*
 * Checks loading, drawing and releasing of the bitmap fonts against small font files made on the
 * spot. A test sets pixels in a FontFile and writes it to the scratch directory, then inside
 * RunAfterStartUp loads the font, draws into BackBuffer and compares the ink there with a map of
 * expected pixels. The file has to be written before the load, and each successful load is paired
 * with a release. The last test turns this round: the load must end the program with a runtime
 * error.
 */
#include "text/fonts.h"

#include <gtest/gtest.h>

#include "platform/services/memory.h"
#include "support/headless_test.h"
#include "text/text_fixture.h"
#include "video/display.h"

namespace tour {
namespace {

using testing::BackBufferInk;
using testing::FontFile;
using testing::Ink;
using testing::PictureInk;

class Fonts : public testing::HeadlessTest {};

// One way of drawing a small font, with the load and release that must surround it, so that one
// test body can run over the whole table.
struct SmallFont {
  const char* name;
  const FontLayout& layout;
  void (*load)();
  void (*release)();
  void (*draw)(std::int16_t, std::int16_t, std::uint16_t, std::uint8_t);
};

// The 7x9 font stands here twice because its clipped and unclipped drawing must agree wherever the
// glyph is wholly on the screen.
const SmallFont kSmallFonts[] = {
    {"7x9", kFont7x9Layout, LoadFont7x9, FreeFont7x9, DrawGlyph7x9},
    {"7x9 clipped", kFont7x9Layout, LoadFont7x9, FreeFont7x9, DrawGlyph7x9Clipped},
    {"7x8", kFont7x8Layout, LoadFont7x8, FreeFont7x8, DrawGlyph7x8},
};

TEST_F(Fonts, PixelValueVDrawsBasePlusVMinusOneAndZeroIsTransparent) {
  for (const SmallFont& font : kSmallFonts) {
    SCOPED_TRACE(font.name);
    // The bottom row differs between the fonts (8 or 7), so the pixel set there checks that the
    // glyph's full height is read.
    const int lastRow = font.layout.height - 1;
    FontFile file(font.layout);
    file.Set('A', 0, 0, 1);
    file.Set('A', 1, 2, 3);
    file.Set('A', 6, lastRow, 2);
    file.Set('B', 3, 3, 3);
    file.WriteTo(directory);
    EXPECT_EQ(RunAfterStartUp([&] {
                font.load();
                font.draw(100, 50, 40, 'A');
                font.draw(0, 0, 0, ' ');       // blank glyph
                font.draw(200, 20, 255, 'B');  // 255 + 2 keeps its low 8 bits
                // With base 40 the values 1, 3 and 2 give 40, 42 and 41. The 'B' pixel has value 3
                // on base 255: 257, stored as 1.
                const Ink expected = {
                    {{100, 50}, 40}, {{101, 52}, 42}, {{106, 50 + lastRow}, 41}, {{203, 23}, 1}};
                EXPECT_EQ(BackBufferInk(), expected);
                font.release();
              }),
              0);
  }
}

TEST_F(Fonts, CodesWithoutAGlyphDrawNothing) {
  for (const SmallFont& font : kSmallFonts) {
    SCOPED_TRACE(font.name);
    FontFile file(font.layout);
    // With every byte of the file inked, a code that wrongly picked some record would leave ink
    // behind.
    file.Fill(1);
    file.WriteTo(directory);
    RunAfterStartUp([&] {
      font.load();
      // Both sides of the glyph range, 31 and 127, and the ends of the byte.
      for (const int code : {0, 31, 127, 200, 255}) {
        font.draw(100, 100, 7, static_cast<std::uint8_t>(code));
      }
      EXPECT_TRUE(BackBufferInk().empty());
      font.draw(100, 100, 7, '~');  // the last record is all there
      // Each byte of a record is one pixel, so a fully inked glyph leaves as many pixels as its
      // record has bytes.
      EXPECT_EQ(BackBufferInk().size(), font.layout.RecordBytes());
      font.release();
    });
  }
}

// Glyph column c is inked in every row with value c + 1, so a pixel's colour names its column.
TEST_F(Fonts, ClippedGlyphKeepsOnlyPixelsOnTheScreen) {
  struct Case {
    std::int16_t x, y;
    // Both ends are included, and a last below its first means that nothing is left. At x = -3
    // columns 3 to 6 land on x 0 to 3; at y = -8 only row 8 is seen, on y 0.
    int firstCol, lastCol, firstRow, lastRow;  // the part of the glyph left on screen
  };
  const Case cases[] = {
      {-3, 10, 3, 6, 0, 8},         {316, 10, 0, 3, 0, 8},          {10, 195, 0, 6, 0, 4},
      {-3, 195, 3, 6, 0, 4},        {313, -8, 0, 6, 8, 8},          {0, 0, 0, 6, 0, 8},
      {-7, 50, 0, -1, 0, 8},        {320, 50, 0, -1, 0, 8},         {50, 200, 0, 6, 0, -1},
      {32767, 32767, 0, -1, 0, -1}, {-32768, -32768, 0, -1, 0, -1},
  };
  FontFile file(kFont7x9Layout);
  for (int col = 0; col < 7; ++col)
    file.InkColumns('M', col, col, static_cast<std::uint8_t>(col + 1));
  file.WriteTo(directory);
  RunAfterStartUp([&] {
    LoadFont7x9();
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "at (" << c.x << ", " << c.y << ")");
      ClearBackBuffer();
      DrawGlyph7x9Clipped(c.x, c.y, 20, 'M');
      Ink expected;
      for (int col = c.firstCol; col <= c.lastCol; ++col) {
        for (int row = c.firstRow; row <= c.lastRow; ++row) {
          // Column col holds value col + 1, which on base 20 draws as 20 + col.
          expected[{c.x + col, c.y + row}] = static_cast<std::uint8_t>(20 + col);
        }
      }
      EXPECT_EQ(BackBufferInk(), expected);
      // The first byte past the visible screen: a glyph that ran over the bottom right corner
      // could show here, where BackBufferInk does not look.
      EXPECT_EQ(BackBuffer[kScreenBytes], 0);
    }
    FreeFont7x9();
  });
}

// The unclipped glyphs at and past the edges wrap as PutPixel does; under the sanitizers this
// also shows that nothing is written outside the block.
TEST_F(Fonts, UnclippedGlyphAtTheEdgesStaysInsideBackBuffer) {
  FontFile file(kFont7x9Layout);
  file.Fill(1);
  file.WriteTo(directory);
  EXPECT_EQ(RunAfterStartUp([&] {
              LoadFont7x9();
              DrawGlyph7x9(316, 195, 9, 'M');
              // From (316, 195) four columns and five rows of the glyph are on the screen; only
              // these are compared, not where the rest wraps to.
              for (int x = 316; x < 320; ++x) {
                for (int y = 195; y < 200; ++y) EXPECT_EQ(BackBuffer[y * 320 + x], 9);
              }
              // The last column, both limits of a 16-bit coordinate and -1: adding a glyph column
              // or row to these leaves the screen or the 16-bit range.
              for (const std::int16_t at : {319, 32767, -32768, -1}) {
                DrawGlyph7x9(at, at, 9, 'M');
                DrawGlyph7x9(at, 199, 9, 'M');
              }
              FreeFont7x9();
            }),
            0);
}

TEST_F(Fonts, ReloadGivesTheSameGlyphsAndReleaseReturnsTheBlock) {
  FontFile file(kFont7x8Layout);
  file.Draw('Q', {".1.", "2.3", ".4."});
  file.WriteTo(directory);
  RunAfterStartUp([&] {
    const BlockLedger before = Ledger();
    LoadFont7x8();
    // 95 glyphs, from the space to '~', of 7 * 8 bytes each make 5320.
    EXPECT_EQ(Ledger().liveBytes, before.liveBytes + 5320);
    DrawGlyph7x8(30, 40, 100, 'Q');
    const Ink first = BackBufferInk();
    FreeFont7x8();
    EXPECT_EQ(Ledger().liveBytes, before.liveBytes);
    // Without this the ink of the first drawing would still be there and the second comparison
    // would prove nothing.
    ClearBackBuffer();
    LoadFont7x8();
    DrawGlyph7x8(30, 40, 100, 'Q');
    EXPECT_EQ(BackBufferInk(), first);
    EXPECT_EQ(first, PictureInk(30, 40, {".1.", "2.3", ".4."},
                                {{'1', 100}, {'2', 101}, {'3', 102}, {'4', 103}}));
    FreeFont7x8();
  });
}

TEST_F(Fonts, LongerFileLoadsItsFirstRecordsOnly) {
  FontFile file(kFont7x9Layout);
  file.Set('~', 6, 8, 2);
  // The 100 surplus bytes are 1, not 0, so they would show as ink if they were taken for glyph
  // data.
  file.Bytes().resize(kFont7x9Layout.FileBytes() + 100, 1);
  file.WriteTo(directory);
  EXPECT_EQ(RunAfterStartUp([&] {
              LoadFont7x9();
              DrawGlyph7x9(0, 0, 50, '~');
              EXPECT_EQ(BackBufferInk(), (Ink{{{6, 8}, 51}}));
              FreeFont7x9();
            }),
            0);
}

TEST_F(Fonts, MissingOrShortFileIsFatalNamingLoaderAndFile) {
  struct Case {
    const FontLayout& layout;
    void (*load)();
    const char* loader;
  };
  const Case fonts[] = {{kFont7x9Layout, LoadFont7x9, "LoadFont7x9"},
                        {kFont7x8Layout, LoadFont7x8, "LoadFont7x8"},
                        {kFont26x22Layout, LoadFont26x22, "LoadFont26x22"}};
  for (const Case& font : fonts) {
    for (const bool present : {false, true}) {
      SCOPED_TRACE(::testing::Message() << font.loader << (present ? " short" : " missing"));
      testing::ScratchDirectory scratch;
      if (present)
        scratch.WriteFile(font.layout.fileName,
                          std::vector<std::uint8_t>(font.layout.FileBytes() - 1, 1));
      bool returned = false;
      const int status = RunAfterStartUp([&] {
        font.load();
        // Reached only if the loader comes back, which a fatal error must prevent.
        returned = true;
      });
      // A missing file ends with code 2 and a short one with 100; the message prints the code with
      // three digits, hence "002".
      const std::uint16_t code = present ? 100 : 2;
      EXPECT_EQ(status, code);
      EXPECT_FALSE(returned);
      EXPECT_EQ(ConsoleLines().back(), std::string("Runtime error ") + (present ? "100" : "002") +
                                           " at " + font.loader + " (" +
                                           std::string(font.layout.fileName) + ").");
    }
  }
}

}  // namespace
}  // namespace tour
