// The text console: output at the cursor through the video firmware's teletype; numbers
// in decimal with as many digits as needed; a line ends with carriage return and line feed.
#pragma once

#include <cstdint>
#include <string_view>

namespace tour {

void PrepareConsole();
void ConsoleWrite(std::string_view text);
void ConsoleWriteChar(char c);
void ConsoleWriteNumber(std::int64_t number);
void ConsoleEndLine();

}  // namespace tour
