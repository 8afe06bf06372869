// Feeds arbitrary text to tourrun's script parser. Any text must give either a clear error
// (a line of the text and a message), or commands that keep to the parser's promises: script
// order, times that never decrease and stay inside the script time limit, valid keys, button
// lines and stick positions.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "platform/host/script/script.h"
#include "platform/machine/game_port.h"

namespace {

using namespace tourrun;

void Require(bool condition) {
  if (!condition) std::abort();
}

int LineCount(std::string_view text) {
  int lines = 1;
  for (const char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

bool Printable(std::string_view message) {
  for (const char c : message) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) return false;
  }
  return !message.empty();
}

struct ActionCheck {
  bool operator()(const KeyCommand& key) const {
    return key.key.code >= 1 && key.key.code < kBreakBit &&
           (key.motion == KeyMotion::Press || key.motion == KeyMotion::Release);
  }
  bool operator()(const StickAt& at) const {
    return at.x <= machine::GamePort::kFullDeflection &&
           at.y <= machine::GamePort::kFullDeflection &&
           (at.stick == machine::Stick::A || at.stick == machine::Stick::B);
  }
  bool operator()(const StickOff& off) const {
    return off.stick == machine::Stick::A || off.stick == machine::Stick::B;
  }
  bool operator()(const ButtonCommand& button) const {
    return button.line >= 1 && button.line <= machine::GamePort::kButtonLines;
  }
  bool operator()(const SnapCommand& snap) const {
    return !snap.name.empty() && snap.name.front() != '.' &&
           snap.name.find('/') == std::string::npos;
  }
  bool operator()(const QuitCommand&) const { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ScriptParse parse = ParseScript(text);
  const int lines = LineCount(text);
  if (parse.error) {
    Require(parse.commands.empty());
    Require(parse.error->line >= 1 && parse.error->line <= lines);
    Require(Printable(parse.error->message));
    return 0;
  }
  Nanoseconds time = 0;
  int line = 1;
  for (const Command& command : parse.commands) {
    Require(command.time >= time && command.time <= kLatestScriptTime);
    Require(command.line >= line && command.line <= lines);
    Require(std::visit(ActionCheck{}, command.action));
    time = command.time;
    line = command.line;
  }
  return 0;
}
