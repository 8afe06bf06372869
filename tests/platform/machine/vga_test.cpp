/*
 * Checks the display adapter: retrace timing, the colour table, mode sets and the firmware
 * teletype in text and graphics modes. The timing functions are static and depend only on the time
 * passed in, so those tests need no adapter object. The other tests write through the colour ports
 * or the teletype and read the state back from display memory, text cells or the cursor. Small
 * helpers turn screen rows into strings, so that a failed check shows readable text.
 */
#include "platform/machine/vga.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/teletype_cells.h"

namespace machine {
namespace {

// Mode 13h timing from first principles: 25.175 MHz dots, 800 dots a line, 449 lines a
// frame, the vertical retrace pulse on lines 412 and 413.
constexpr double kDotNs = 1e9 / 25.175e6;
constexpr double kLineDots = 800;
constexpr double kFrameDots = 800 * 449;

// Turns a beam position into nanoseconds since the start of frame 0, cutting off the fraction.
// At(0, 412) is 329600 dots, about 13.09 ms.
Nanoseconds At(std::int64_t frame, double line, double dot = 0) {
  return static_cast<Nanoseconds>((frame * kFrameDots + line * kLineDots + dot) * kDotNs);
}

bool InRetrace(Nanoseconds t) {
  return (Vga::InputStatus(t) & Vga::kRetraceBit) != 0;
}
bool DisplayDisabled(Nanoseconds t) {
  return (Vga::InputStatus(t) & Vga::kDisplayDisabledBit) != 0;
}

TEST(Vga, RetraceBitIsSetOnlyDuringThePulse) {
  // Keeps the samples clear of rounding at the pulse's edges; 100 ns is about two and a half dots.
  constexpr Nanoseconds kMargin = 100;
  for (const std::int64_t frame : {0, 1, 70, 5000}) {
    SCOPED_TRACE(frame);
    EXPECT_FALSE(InRetrace(At(frame, 412) - kMargin));
    EXPECT_TRUE(InRetrace(At(frame, 412) + kMargin));
    EXPECT_TRUE(InRetrace(At(frame, 414) - kMargin));
    EXPECT_FALSE(InRetrace(At(frame, 414) + kMargin));
    EXPECT_FALSE(InRetrace(At(frame, 100)));
  }
}

TEST(Vga, RefreshesAtSeventyHertz) {
  // The first pulse starts at 13.09 ms and the others follow every 14.27 ms, so 69 more fit in the
  // rest of the second.
  EXPECT_EQ(Vga::RetracesStartedBy(kSecond), 70);  // 70.086 Hz
  EXPECT_EQ(Vga::RetracesStartedBy(100 * kSecond), 7008);
  EXPECT_EQ(Vga::RetracesStartedBy(At(0, 412) - 1), 0);
}

TEST(Vga, NextRetraceEdgeIsTheNextStartOrEnd) {
  // The three starting points are before the pulse, inside it and after it; the last has to move
  // on to the next frame.
  EXPECT_NEAR(Vga::NextRetraceEdge(0), At(0, 412), 1);
  EXPECT_NEAR(Vga::NextRetraceEdge(At(0, 413)), At(0, 414), 1);
  EXPECT_NEAR(Vga::NextRetraceEdge(At(0, 420)), At(1, 412), 1);
}

TEST(Vga, DisplayDisabledBitShowsBlanking) {
  EXPECT_FALSE(DisplayDisabled(At(3, 100, 100)));
  EXPECT_TRUE(DisplayDisabled(At(3, 100, 700))) << "horizontal blanking";
  EXPECT_TRUE(DisplayDisabled(At(3, 420, 100))) << "vertical blanking";
}

TEST(Vga, DacKeepsLowSixBitsAndStepsToTheNextEntry) {
  Vga vga;
  vga.WriteDacWriteIndex(10);
  // Six writes fill two entries without setting the index again. The values above 63 lose their
  // top bits: 71 becomes 7, 64 becomes 0, 130 becomes 2 and 255 becomes 63.
  for (const std::uint8_t v : {71, 64, 63, 1, 130, 255}) vga.WriteDacData(v);
  EXPECT_EQ(vga.Colours()[10], (Rgb6{7, 0, 63}));
  EXPECT_EQ(vga.Colours()[11], (Rgb6{1, 2, 63}));

  vga.WriteDacReadIndex(10);
  std::string read;
  for (int i = 0; i < 6; ++i) read += std::to_string(vga.ReadDacData()) + " ";
  EXPECT_EQ(read, "7 0 63 1 2 63 ");
}

TEST(Vga, EntryChangesOnlyAfterItsBlueComponent) {
  Vga vga;
  const Rgb6 before = vga.Colours()[200];
  vga.WriteDacWriteIndex(200);
  vga.WriteDacData(5);
  vga.WriteDacData(6);
  // Red and green are held back until blue arrives, so a half-written colour is not seen in the
  // table.
  EXPECT_EQ(vga.Colours()[200], before);
  vga.WriteDacData(7);
  EXPECT_EQ(vga.Colours()[200], (Rgb6{5, 6, 7}));
}

TEST(Vga, DacWriteIndexWrapsFrom255To0) {
  Vga vga;
  vga.WriteDacWriteIndex(255);
  // Three writes fill entry 255 and the next three land in entry 0.
  for (int i = 0; i < 6; ++i) vga.WriteDacData(9);
  EXPECT_EQ(vga.Colours()[255], (Rgb6{9, 9, 9}));
  EXPECT_EQ(vga.Colours()[0], (Rgb6{9, 9, 9}));
}

TEST(Vga, Mode13hClearsDisplayMemoryAndLoadsTheDefaultColours) {
  Vga vga;
  vga.Memory().fill(0x55);
  vga.WriteDacWriteIndex(0);
  // 256 entries of three components each. With every colour and memory byte changed beforehand,
  // the values below can only come from the mode set.
  for (int i = 0; i < 768; ++i) vga.WriteDacData(33);

  vga.SetMode(Vga::kGraphicsMode);

  EXPECT_EQ(vga.Mode(), Vga::kGraphicsMode);
  EXPECT_TRUE(
      std::all_of(vga.Memory().begin(), vga.Memory().end(), [](std::uint8_t b) { return b == 0; }));
  // The standard table: the sixteen EGA colours, a ramp of sixteen greys, eight blacks at
  // the end.
  const Vga::Dac& dac = vga.Colours();
  EXPECT_EQ(dac[0], (Rgb6{0, 0, 0}));
  EXPECT_EQ(dac[1], (Rgb6{0, 0, 42}));
  EXPECT_EQ(dac[6], (Rgb6{42, 21, 0}));
  EXPECT_EQ(dac[7], (Rgb6{42, 42, 42}));
  EXPECT_EQ(dac[9], (Rgb6{21, 21, 63}));
  EXPECT_EQ(dac[15], (Rgb6{63, 63, 63}));
  const std::uint8_t greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(dac[16 + i], (Rgb6{greys[i], greys[i], greys[i]})) << i;
  EXPECT_EQ(dac[32], (Rgb6{0, 0, 63}));
  for (int i = 248; i < 256; ++i) EXPECT_EQ(dac[i], (Rgb6{0, 0, 0})) << i;
}

// Reads a text row without its trailing spaces. On a blank row find_last_not_of returns npos, and
// npos + 1 wraps to 0, which gives an empty string.
std::string Row(const Vga& vga, int row) {
  std::string text;
  for (int column = 0; column < Vga::kTextColumns; ++column) {
    text += static_cast<char>(vga.Text()[row * Vga::kTextColumns + column].character);
  }
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

void Type(Vga& vga, std::string_view text) {
  for (const char c : text) vga.TeletypeText(c);
}

TEST(Vga, TeletypeMovesOnCarriageReturnAndLineFeed) {
  Vga vga;
  Type(vga, "abc\r\nde");
  EXPECT_EQ(Row(vga, 0), "abc");
  EXPECT_EQ(Row(vga, 1), "de");
  EXPECT_EQ(vga.CursorRow(), 1);
  EXPECT_EQ(vga.CursorColumn(), 2);
  // X replaces the d and leaves the e, since a carriage return moves the cursor without clearing
  // the row.
  Type(vga, "\rX");
  EXPECT_EQ(Row(vga, 1), "Xe") << "CR alone returns to column 0 of the same row";
}

TEST(Vga, TeletypeWrapsAtColumn80AndScrollsAtRow25) {
  Vga vga;
  Type(vga, std::string(80, 'a') + "b");
  EXPECT_EQ(Row(vga, 1), "b");
  EXPECT_EQ(vga.CursorRow(), 1);

  Vga scrolled;
  for (int line = 0; line < 26; ++line) Type(scrolled, "line" + std::to_string(line) + "\r\n");
  EXPECT_EQ(Row(scrolled, 0), "line2");
  EXPECT_EQ(Row(scrolled, 23), "line25");
  EXPECT_EQ(Row(scrolled, 24), "");
  EXPECT_EQ(scrolled.CursorRow(), 24);
}

TEST(Vga, Mode3ClearsTheTextScreenAndHomesTheCursor) {
  Vga vga;
  Type(vga, "hello\r\nworld");
  // Passing through graphics mode makes the second call a real change of mode, with old text still
  // to be cleared.
  vga.SetMode(Vga::kGraphicsMode);
  vga.SetMode(Vga::kTextMode);
  EXPECT_EQ(Row(vga, 0), "");
  EXPECT_EQ(Row(vga, 1), "");
  EXPECT_EQ(vga.CursorRow(), 0);
  EXPECT_EQ(vga.CursorColumn(), 0);
  EXPECT_EQ(vga.Text()[0].attribute, 0x07);
}

// Mode 13h: the teletype draws into the window, 40 columns by 25 rows of 8x8 cells.
using tour::testing::TeletypeRow;

constexpr std::uint8_t kPicture = 7;

// A row as expected: `shown` from column 0, then cells in `rest` ('?': the picture untouched).
std::string Cells(const std::string& shown, char rest = '?') {
  return shown + std::string(40 - shown.size(), rest);
}

// The mode is set before the fill, since setting it clears display memory. Any cell the teletype
// does not draw keeps the picture's colour and is expected as '?'.
Vga GraphicsOverAPicture() {
  Vga vga;
  vga.SetMode(Vga::kGraphicsMode);
  std::fill(vga.Memory().begin(), vga.Memory().begin() + Vga::kVisibleBytes, kPicture);
  return vga;
}

struct GraphicsTyping {
  std::string typed;
  std::string row0, row1;
  int cursorRow, cursorColumn;
};

TEST(VgaGraphicsTeletype, DrawsCharactersInTheirCellsAndMovesTheCursor) {
  // A carriage return lets n overwrite R, and a backspace lets n overwrite u. The bell neither
  // draws nor moves the cursor. Character 40 wraps to the next row. Codes 0x01, 0xC8 and 0x7F each
  // draw a blank cell and move on by one, so the cursor ends in column 4.
  const std::vector<GraphicsTyping> cases = {
      {"Run\r\nime", Cells("Run"), Cells("ime"), 1, 3},
      {"Rut\rn", Cells("nut"), Cells(""), 0, 1},
      {"Ru\bn\a", Cells("Rn"), Cells(""), 0, 2},
      {std::string(40, 'o') + "R", std::string(40, 'o'), Cells("R"), 1, 1},
      {std::string("R\x01\xC8", 3) + "\x7F", Cells("R   "), Cells(""), 0, 4},
  };
  for (const GraphicsTyping& c : cases) {
    Vga vga = GraphicsOverAPicture();
    Type(vga, c.typed);
    EXPECT_EQ(TeletypeRow(vga.Memory(), 0), c.row0) << c.typed;
    EXPECT_EQ(TeletypeRow(vga.Memory(), 1), c.row1) << c.typed;
    EXPECT_EQ(vga.CursorRow(), c.cursorRow) << c.typed;
    EXPECT_EQ(vga.CursorColumn(), c.cursorColumn) << c.typed;
    EXPECT_EQ(Row(vga, 0), "") << "the text screen is left alone";
  }
}

TEST(VgaGraphicsTeletype, ScrollsThePictureUpOneCharacterRowAtTheBottom) {
  Vga vga = GraphicsOverAPicture();
  // A different value beyond the visible screen shows whether a scroll reaches too far.
  std::fill(vga.Memory().begin() + Vga::kVisibleBytes, vga.Memory().end(), std::uint8_t{9});
  // Row lengths grow from 1 to 25, so each row can be told apart. Only the last line feed scrolls:
  // the row of one o is lost and the row of two moves to the top.
  for (int line = 0; line < 25; ++line) Type(vga, std::string(line + 1, 'o') + "\r\n");
  EXPECT_EQ(TeletypeRow(vga.Memory(), 0), Cells("oo"));
  EXPECT_EQ(TeletypeRow(vga.Memory(), 23), Cells(std::string(25, 'o')));
  EXPECT_EQ(TeletypeRow(vga.Memory(), 24), Cells("", ' ')) << "the new row is colour 0";
  EXPECT_EQ(vga.CursorRow(), 24);

  // Forty characters fill the bottom row, so the R wraps and forces a second scroll.
  Type(vga, std::string(40, 'e') + "R");
  EXPECT_EQ(TeletypeRow(vga.Memory(), 23), std::string(40, 'e')) << "wrapped off the last row";
  EXPECT_EQ(TeletypeRow(vga.Memory(), 24), Cells("R", ' '));
  EXPECT_EQ(vga.CursorRow(), 24);
  EXPECT_EQ(vga.CursorColumn(), 1);
  EXPECT_TRUE(std::all_of(vga.Memory().begin() + Vga::kVisibleBytes, vga.Memory().end(),
                          [](std::uint8_t b) { return b == 9; }))
      << "the window beyond the visible screen is not touched";
}

TEST(VgaGraphicsTeletype, EveryModeSetHomesTheCursor) {
  for (const std::uint8_t before : {Vga::kGraphicsMode, Vga::kTextMode}) {
    Vga vga;
    vga.SetMode(before);
    // Leaves the cursor at row 1, column 2, so an R in the top left cell shows that the next mode
    // set moved it home.
    Type(vga, "Run\r\nit");
    vga.SetMode(Vga::kGraphicsMode);
    Type(vga, "R");
    // The braces turn the mode into an int, so that a failure prints it as a number and not as a
    // character.
    EXPECT_EQ(TeletypeRow(vga.Memory(), 0), Cells("R", ' ')) << int{before};
    EXPECT_EQ(TeletypeRow(vga.Memory(), 1), Cells("", ' ')) << int{before};
  }
}

}  // namespace
}  // namespace machine
