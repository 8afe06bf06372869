/*
 * Follows a picture from the emulated VGA to 32-bit pixels. CaptureFrame takes the display's state
 * into a Frame and tells whether it differs from what that Frame held; ConvertFrame then works
 * from the Frame alone, giving 320x200 pixels in graphics mode and 640x400 in text mode. A capture
 * must therefore come before a conversion, and a test may alter the Frame between the two.
 * ConvertGraphics and GlyphLine are also checked directly, against a plain per-pixel rule and for
 * glyphs that stay distinct and inside their cells.
 */
#include "platform/host/frames/frame.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "platform/host/frames/text_font.h"

namespace frames {
namespace {

using machine::Vga;

// The DAC takes one index and then three data writes in the order red, green, blue. Each component
// has 6 bits, so values run from 0 to 63.
void SetColour(Vga& vga, std::uint8_t index, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  vga.WriteDacWriteIndex(index);
  vga.WriteDacData(r);
  vga.WriteDacData(g);
  vga.WriteDacData(b);
}

// Pixels lie row by row, so (319, 199) in a 320-wide picture is element 199 * 320 + 319 = 63999.
// The caller keeps x and y inside the picture.
std::uint32_t PixelAt(const Picture& p, int x, int y) {
  return p.pixels[static_cast<std::size_t>(y * p.width + x)];
}

class Frames : public ::testing::Test {
 protected:
  Frames() { vga.SetMode(Vga::kGraphicsMode); }
  Vga vga;
  Frame frame;
  Picture picture;
};

TEST_F(Frames, GraphicsFrameBecomesExactRgbAtOneToOne) {
  SetColour(vga, 1, 63, 0, 32);
  SetColour(vga, 200, 1, 16, 63);
  // The four corners, at offsets 0, 319, 63680 and 63999, would show a picture that is flipped,
  // shifted or given the wrong row length.
  vga.Memory()[0] = 1;
  vga.Memory()[319] = 200;
  vga.Memory()[199 * 320] = 200;
  vga.Memory()[63999] = 1;
  ASSERT_TRUE(CaptureFrame(vga, frame));
  ConvertFrame(frame, picture);
  ASSERT_EQ(picture.width, 320);
  ASSERT_EQ(picture.height, 200);
  // 6-bit c is shown as (c << 2) | (c >> 4): 63 -> FF, 32 -> 82, 16 -> 41, 1 -> 04.
  EXPECT_EQ(PixelAt(picture, 0, 0), 0xFFFF0082u);
  EXPECT_EQ(PixelAt(picture, 319, 0), 0xFF0441FFu);
  EXPECT_EQ(PixelAt(picture, 0, 199), 0xFF0441FFu);
  EXPECT_EQ(PixelAt(picture, 319, 199), 0xFFFF0082u);
  EXPECT_EQ(PixelAt(picture, 1, 0), 0xFF000000u);  // index 0 of the firmware palette: black
}

TEST_F(Frames, EveryIndexShowsItsOwnDacEntry) {
  for (int i = 0; i < 256; ++i) {
    const auto c = static_cast<std::uint8_t>(i);
    // Red holds the low six bits of the index and green the high six, so no two entries share a
    // colour. Index 200 gets 8, 50, 55.
    SetColour(vga, c, c & 63, static_cast<std::uint8_t>(c >> 2),
              static_cast<std::uint8_t>(63 - (c & 63)));
    vga.Memory()[static_cast<std::size_t>(1000 + i)] = c;
  }
  CaptureFrame(vga, frame);
  ConvertFrame(frame, picture);
  for (int i = 0; i < 256; ++i) {
    const int r = i & 63, g = i >> 2, b = 63 - (i & 63);
    const auto eight = [](int v) { return static_cast<std::uint32_t>((v << 2) | (v >> 4)); };
    EXPECT_EQ(picture.pixels[static_cast<std::size_t>(1000 + i)],
              0xFF000000u | eight(r) << 16 | eight(g) << 8 | eight(b))
        << "index " << i;
  }
}

// Every pixel of a whole frame, every index at many places and every lane of a run of
// pixels, against the rule worked out pixel by pixel: (c << 2) | (c >> 4) per component.
TEST(GraphicsConversion, WholeFrameMatchesThePlainRuleForEveryIndexAndComponent) {
  auto pixels = std::make_unique<std::array<std::uint8_t, Vga::kVisibleBytes>>();
  for (std::size_t i = 0; i < pixels->size(); ++i) {
    (*pixels)[i] = static_cast<std::uint8_t>(i * 167 + i / 256);  // 167 is odd: all 256 per row
  }
  // Red and blue together tell all 256 entries apart, and green follows a different pattern, so
  // swapped components show up. Index 200 gets 8, 40, 13.
  Vga::Dac colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i] = {static_cast<std::uint8_t>(i & 63), static_cast<std::uint8_t>((i * 5) & 63),
                  static_cast<std::uint8_t>(63 - (i >> 2))};
  }
  auto out = std::make_unique<std::array<std::uint32_t, Vga::kVisibleBytes>>();
  // A pixel the conversion skips keeps this value, which can't pass: its top byte is 12h, and each
  // expected pixel has FFh there.
  out->fill(0x12345678u);
  ConvertGraphics(*pixels, colours, *out);

  std::set<int> indicesSeen;
  for (std::size_t i = 0; i < pixels->size(); ++i) {
    const machine::Rgb6 c = colours[(*pixels)[i]];
    const auto eight = [](std::uint8_t v) {
      return static_cast<std::uint32_t>((v << 2) | (v >> 4));
    };
    const std::uint32_t expected =
        0xFF000000u | eight(c.red) << 16 | eight(c.green) << 8 | eight(c.blue);
    // ASSERT stops at the first wrong pixel instead of reporting thousands of them.
    ASSERT_EQ((*out)[i], expected) << "pixel " << i << " index " << int((*pixels)[i]);
    indicesSeen.insert((*pixels)[i]);
  }
  EXPECT_EQ(indicesSeen.size(), 256u);
}

TEST_F(Frames, OnlyAChangeOnTheDisplayCounts) {
  // A new Frame holds no picture yet, so the first capture counts as a change. Each capture that
  // returns true also updates the Frame, which is why the same call straight after it returns
  // false.
  ASSERT_TRUE(CaptureFrame(vga, frame));
  EXPECT_FALSE(CaptureFrame(vga, frame));
  vga.Memory()[64000] = 9;  // past the visible picture
  EXPECT_FALSE(CaptureFrame(vga, frame));
  vga.Memory()[32000] = 9;
  EXPECT_TRUE(CaptureFrame(vga, frame));
  EXPECT_FALSE(CaptureFrame(vga, frame));
  // Only the palette changes here, not a byte of video memory, yet the pixels with index 0 now
  // look different.
  SetColour(vga, 0, 0, 0, 1);
  EXPECT_TRUE(CaptureFrame(vga, frame));
  vga.SetMode(Vga::kTextMode);
  EXPECT_TRUE(CaptureFrame(vga, frame));
  vga.TeletypeText('x');
  EXPECT_TRUE(CaptureFrame(vga, frame));
  vga.TeletypeText('\r');  // the cursor moves, nothing else
  EXPECT_TRUE(CaptureFrame(vga, frame));
  EXPECT_FALSE(CaptureFrame(vga, frame));
}

TEST_F(Frames, TextScreenIsDrawnWithItsAttributeColoursAndTheCursor) {
  vga.SetMode(Vga::kTextMode);
  vga.TeletypeText('A');
  CaptureFrame(vga, frame);
  // Edits the captured Frame, not the VGA, so capturing again before the conversion would lose the
  // H. In the attribute 0x1E the low digit, 14, is the foreground and the high digit, 1, the
  // background.
  frame.text[2].character = 'H';
  frame.text[2].attribute = 0x1E;  // yellow on blue
  ConvertFrame(frame, picture);
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 400);

  const std::uint32_t black = 0xFF000000u;
  // 42 widens to (42 << 2) | (42 >> 4) = 170, or AAh; the 55h in yellow is 21 widened the same
  // way.
  const std::uint32_t lightGrey = 0xFFAAAAAAu;  // firmware entry 7: 42, 42, 42
  const std::uint32_t blue = 0xFF0000AAu;
  const std::uint32_t yellow = 0xFFFFFF55u;
  const auto countIn = [&](int column, int firstLine, int lines, std::uint32_t colour) {
    int n = 0;
    for (int y = firstLine; y < firstLine + lines; ++y) {
      for (int x = column * 8; x < column * 8 + 8; ++x) n += PixelAt(picture, x, y) == colour;
    }
    return n;
  };
  EXPECT_GT(countIn(0, 0, 16, lightGrey), 20);  // the A
  // A cell has 8 * 16 = 128 pixels, so the two counts adding up to 128 rules out a third colour.
  EXPECT_EQ(countIn(0, 0, 16, lightGrey) + countIn(0, 0, 16, black), 128);
  EXPECT_EQ(countIn(1, 0, 14, black), 8 * 14);  // cursor cell: blank...
  EXPECT_EQ(countIn(1, 14, 2, lightGrey), 16);  // ...with the underline cursor
  EXPECT_GT(countIn(2, 0, 16, yellow), 20);     // the H
  EXPECT_EQ(countIn(2, 0, 16, yellow) + countIn(2, 0, 16, blue), 128);
  EXPECT_EQ(countIn(3, 0, 16, black), 128);
}

TEST(TextFont, EveryPrintableCodeHasItsOwnGlyphInsideItsCell) {
  std::set<std::array<std::uint8_t, 16>> seen;
  for (int code = 0; code < 256; ++code) {
    std::array<std::uint8_t, 16> glyph{};
    for (int line = 0; line < 16; ++line)
      glyph[static_cast<std::size_t>(line)] = GlyphLine(static_cast<std::uint8_t>(code), line);
    const bool blank = glyph == std::array<std::uint8_t, 16>{};
    if (code <= 32 || code >= 127) {
      EXPECT_TRUE(blank) << "code " << code;
      continue;
    }
    EXPECT_FALSE(blank) << "code " << code;
    // insert reports false when an equal glyph is already in the set, which catches two codes
    // drawn alike.
    EXPECT_TRUE(seen.insert(glyph).second) << "code " << code << " looks like another";
    for (const std::uint8_t bits : glyph) {
      // 0x81 is the leftmost and rightmost pixel of a line; with both clear, adjoining letters
      // keep a gap.
      EXPECT_EQ(bits & 0x81, 0) << "code " << code << " touches its neighbour";
    }
  }
}

}  // namespace
}  // namespace frames
