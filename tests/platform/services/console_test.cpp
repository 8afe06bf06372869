/*
 * Checks the console output calls from inside a program started with RunBare. What they write is
 * read back in two places: the adapter's text screen and the host's copy of the console.
 */
#include "platform/services/console.h"

#include <gtest/gtest.h>

#include <string>

#include "support/headless_test.h"

namespace tour {
namespace {

using Console = testing::HeadlessTest;

std::string TextRow(const machine::Vga& vga, int row) {
  std::string text;
  for (int column = 0; column < machine::Vga::kTextColumns; ++column) {
    text += static_cast<char>(vga.Text()[row * machine::Vga::kTextColumns + column].character);
  }
  // A blank row gives npos, and npos + 1 wraps to 0, so the result is empty.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST_F(Console, NumbersInDecimalWithAsManyDigitsAsNeeded) {
  RunBare([] {
    for (const std::int64_t n : {0, 1, 30, 65535, 1234567}) {
      ConsoleWriteNumber(n);
      ConsoleEndLine();
    }
  });
  EXPECT_EQ(ConsoleLines(), (std::vector<std::string>{"0", "1", "30", "65535", "1234567"}));
}

TEST_F(Console, WritesAtTheCursorOfTheTextScreenAndEndsLinesWithCrLf) {
  RunBare([] {
    ConsoleWrite("Speed: ");
    ConsoleWriteNumber(2);
    ConsoleWriteChar('!');
    ConsoleEndLine();
    ConsoleWrite("next");
  });
  EXPECT_EQ(TextRow(pc.vga(), 0), "Speed: 2!");
  EXPECT_EQ(TextRow(pc.vga(), 1), "next");
  EXPECT_EQ(pc.vga().CursorRow(), 1);
  EXPECT_EQ(pc.vga().CursorColumn(), 4);
  // The host's copy holds a bare line feed, although the screen's cursor also went back to column
  // 0.
  EXPECT_EQ(host.Console(), "Speed: 2!\nnext");
}

}  // namespace
}  // namespace tour
