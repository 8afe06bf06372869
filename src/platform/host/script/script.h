// The tourrun script: one command a line, `#` starts a comment. The parser turns the text into
// commands stamped with absolute virtual times, or stops at the first bad line with its number
// and a message. It only reads the text it is given, so any text at all is safe to feed it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/host/script/key_names.h"
#include "platform/machine/clock.h"
#include "platform/machine/game_port.h"

namespace tourrun {

using machine::Nanoseconds;

// Script times and time limits stay below this, far inside the clock's range.
inline constexpr Nanoseconds kLatestScriptTime = 1'000'000'000 * machine::kSecond;
// How long a script's run lasts unless told otherwise (tourrun's --max-seconds); a held key's
// repeats stop there too, also in a script played in the window.
inline constexpr Nanoseconds kDefaultTimeLimit = 3600 * machine::kSecond;

// A tap holds its key for this many ends of vertical retrace.
inline constexpr std::int64_t kTapFrames = 3;

enum class KeyMotion : std::uint8_t { Press, Release };
enum class ButtonMotion : std::uint8_t { Down, Up };

struct KeyCommand {
  KeyMotion motion;
  Key key;
};
// `stick` is stick A, `stick2` stick B.
struct StickAt {
  std::uint16_t x;
  std::uint16_t y;
  machine::Stick stick = machine::Stick::A;
};
struct StickOff {
  machine::Stick stick = machine::Stick::A;
};
struct ButtonCommand {
  int line;  // 1..4
  ButtonMotion motion;
};
struct SnapCommand {
  std::string name;
};
struct QuitCommand {};

using Action = std::variant<KeyCommand, StickAt, StickOff, ButtonCommand, SnapCommand, QuitCommand>;

struct Command {
  Nanoseconds time;
  int line;  // the script line it came from, counting from 1
  Action action;
};

struct ScriptError {
  int line;
  std::string message;
};

// Commands in script order; their times never decrease.
struct ScriptParse {
  std::vector<Command> commands;
  std::optional<ScriptError> error;
};

ScriptParse ParseScript(std::string_view text);

// Where a CommandCursor over a script's text has got to.
struct ScriptState {
  Nanoseconds time = 0;
  int line = 0;  // the last line read
  std::optional<ScriptError> error;
  std::vector<Command> pending;  // the last line's commands
};

// A script's commands one at a time, in script order: read from its text as they are asked
// for, so that a long script costs no more than its text, or taken from commands already
// parsed. A copy goes on from where the original was. The text or the commands must outlive
// the cursor.
class CommandCursor {
 public:
  explicit CommandCursor(std::string_view script);
  explicit CommandCursor(std::span<const Command> commands);

  // The next command; none at the end of the script or at its first bad line.
  std::optional<Command> Next();
  // The first bad line, once Next() has stopped at it.
  const std::optional<ScriptError>& Error() const { return state_.error; }

 private:
  std::string_view text_;
  bool fromText_ = false;
  std::size_t at_ = 0;  // where the next line starts in the text
  std::span<const Command> commands_;
  std::size_t next_ = 0;  // in the pending commands, or in commands_
  ScriptState state_;
};

// Reads the whole script for its first bad line, keeping none of its commands.
std::optional<ScriptError> CheckScript(std::string_view text);

// The line that parses back into `action`; none for a key that has no name or a snapshot name
// the parser would refuse.
std::optional<std::string> ScriptLine(const Action& action);

// Decimal digits only, at most `largest`.
std::optional<std::int64_t> WholeNumber(std::string_view text, std::int64_t largest);

// The time of the `frames`-th end of vertical retrace after `time` (`time` itself for 0).
Nanoseconds AfterFrames(Nanoseconds time, std::int64_t frames);

}  // namespace tourrun
