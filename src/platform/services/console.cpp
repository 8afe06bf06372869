/*
 * Passes text, decimal numbers and line ends to the machine's teletype one character at a time;
 * PrepareConsole has nothing to do here.
 */
#include "platform/services/console.h"

#include <string>

#include "platform/machine/pc.h"

namespace tour {

void PrepareConsole() {}

void ConsoleWrite(std::string_view text) {
  for (const char c : text) machine::TeletypeOutput(c);
}

void ConsoleWriteChar(char c) {
  machine::TeletypeOutput(c);
}

void ConsoleWriteNumber(std::int64_t number) {
  ConsoleWrite(std::to_string(number));
}

void ConsoleEndLine() {
  machine::TeletypeOutput('\r');
  machine::TeletypeOutput('\n');
}

}  // namespace tour
