/*
 * Reads tourrun scripts into timed commands and turns actions back into script lines.
 * CommandCursor::Next gives commands one at a time, from a ready list or by passing the next line
 * of text to a Parser, which leaves its commands, the time reached and the first error in the
 * cursor's ScriptState. Script time moves only with `wait` and `tap`; other commands take the time
 * already reached. ParseScript and CheckScript run a cursor to its end, while ScriptLine goes the
 * other way and refuses names the parser could not read back.
 */
#include "platform/host/script/script.h"

#include <array>

#include "platform/machine/game_port.h"
#include "platform/machine/vga.h"

namespace tourrun {

namespace {

using machine::GamePort;
using machine::kMillisecond;
using machine::kSecond;
using machine::Vga;

// One more than the longest commands need, such as `wait 5 ms`; further words only set `tooMany`.
constexpr std::size_t kMostWords = 4;
// Larger counts are refused before they are multiplied into a time.
constexpr std::int64_t kLargestCount = 1'000'000'000'000;
// A frame lasts a little over 14 ms; this many frames stays inside kLatestScriptTime.
constexpr std::int64_t kLargestFrameCount = kLatestScriptTime / (14 * kMillisecond);

// The words are views into the line that was split, so they must not outlive it.
struct Words {
  std::array<std::string_view, kMostWords> word{};
  std::size_t count = 0;
  bool tooMany = false;
};

// Counting '\r' as blank lets lines ending in CR LF parse like the others.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// A '#' starts a comment even inside a word: `tap A#b` reads as `tap A`. An empty or comment line
// gives a count of zero, which ParseLine passes over.
Words SplitWords(std::string_view line) {
  if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
    line = line.substr(0, hash);
  }
  Words words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i == line.size()) break;
    std::size_t end = i;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    if (words.count == kMostWords) {
      words.tooMany = true;
      break;
    }
    words.word[words.count++] = line.substr(i, end - i);
    i = end;
  }
  return words;
}

// Blanks and '#' are refused too, so that a name written by ScriptLine splits back into the same
// single word.
bool ValidSnapName(std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  for (const char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

// Echoes a word of the script in a message, shortened, with unprintable bytes shown as \xNN.
std::string Quoted(std::string_view text) {
  constexpr std::size_t kLongestEcho = 40;
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string quoted = "'";
  // The limit is on bytes read; the echo can be longer, as an escaped byte takes four characters.
  for (const char c : text.substr(0, kLongestEcho)) {
    // Unsigned, so that the shift below gives 0 to 15 for bytes above 7Fh as well: C3h is shown as
    // \xC3.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      quoted += c;
    } else {
      quoted += "\\x";
      quoted += kHex[byte >> 4];
      quoted += kHex[byte & 0x0F];
    }
  }
  if (text.size() > kLongestEcho) quoted += "...";
  quoted += '\'';
  return quoted;
}

// Parses one line at a time into the cursor's state: its commands go to `pending`.
class Parser {
 public:
  // Next makes a new Parser for each line, so whatever must last from line to line belongs in
  // `state`.
  explicit Parser(ScriptState& state) : state_(state) {}

  void Line(std::string_view line) {
    // Counted before parsing, and for blank lines too, so that errors and commands carry the
    // number of their own line.
    ++state_.line;
    ParseLine(line);
  }

 private:
  void Fail(std::string message) {
    // Only the first fault is kept. Fail does not stop the parse by itself, so callers return
    // after it.
    if (!state_.error) state_.error = ScriptError{state_.line, std::move(message)};
  }

  void Emit(Action action) {
    state_.pending.push_back({state_.time, state_.line, std::move(action)});
  }

  // Landing exactly on the limit is allowed. On failure the time stays where it was.
  void Advance(Nanoseconds until) {
    if (until > kLatestScriptTime) {
      Fail("script time past its limit of 1000000000 s");
      return;
    }
    state_.time = until;
  }

  bool Expect(const Words& words, std::size_t count, const char* usage) {
    if (words.count == count && !words.tooMany) return true;
    Fail(std::string("expected: ") + usage);
    return false;
  }

  void ParseLine(std::string_view line) {
    const Words words = SplitWords(line);
    if (words.count == 0) return;
    const std::string_view command = words.word[0];
    if (command == "wait") return ParseWait(words);
    if (command == "press") return ParseKey(words, KeyMotion::Press, "press KEY");
    if (command == "release") return ParseKey(words, KeyMotion::Release, "release KEY");
    if (command == "tap") return ParseTap(words);
    if (command == "stick") return ParseStick(words, machine::Stick::A, "stick");
    if (command == "stick2") return ParseStick(words, machine::Stick::B, "stick2");
    if (command == "button") return ParseButton(words);
    if (command == "snap") return ParseSnap(words);
    if (command == "quit") {
      if (Expect(words, 1, "quit")) Emit(QuitCommand{});
      return;
    }
    Fail("unknown command " + Quoted(command));
  }

  void ParseWait(const Words& words) {
    if (!Expect(words, 3, "wait N us|ms|s|frames")) return;
    const std::string_view unit = words.word[2];
    const bool frames = unit == "frames" || unit == "frame";
    const std::optional<std::int64_t> count =
        WholeNumber(words.word[1], frames ? kLargestFrameCount : kLargestCount);
    if (!count) {
      Fail("bad count " + Quoted(words.word[1]) + " (a whole number, not too large)");
      return;
    }
    // Frames are counted in ends of vertical retrace from the present time, so `wait 1 frame` may
    // last much less than a frame.
    if (frames) return Advance(AfterFrames(state_.time, *count));
    Nanoseconds step = 0;
    if (unit == "us") {
      step = machine::kMicrosecond;
    } else if (unit == "ms") {
      step = kMillisecond;
    } else if (unit == "s") {
      step = kSecond;
    } else {
      Fail("unknown unit " + Quoted(unit) + " (us, ms, s or frames)");
      return;
    }
    // Dividing avoids an overflow: the largest count in seconds would be 10^21 ns, more than 64
    // bits hold. With one second left, `wait 1 s` passes and `wait 2 s` fails.
    if (*count > (kLatestScriptTime - state_.time) / step) {
      Fail("script time past its limit of 1000000000 s");
      return;
    }
    Advance(state_.time + *count * step);
  }

  std::optional<Key> KeyWord(std::string_view name) {
    std::optional<Key> key = FindKey(name);
    // The fault is noted here, so callers need only give up when they get none.
    if (!key) Fail("unknown key " + Quoted(name));
    return key;
  }

  void ParseKey(const Words& words, KeyMotion motion, const char* usage) {
    if (!Expect(words, 2, usage)) return;
    if (const std::optional<Key> key = KeyWord(words.word[1])) Emit(KeyCommand{motion, *key});
  }

  void ParseTap(const Words& words) {
    if (!Expect(words, 2, "tap KEY")) return;
    const std::optional<Key> key = KeyWord(words.word[1]);
    if (!key) return;
    Emit(KeyCommand{KeyMotion::Press, *key});
    // The time stays moved, so the line after a `tap` starts at the release, not at the press.
    Advance(AfterFrames(state_.time, kTapFrames));
    // If the time limit was hit there is no release to give, and Next throws away the press
    // already emitted.
    if (!state_.error) Emit(KeyCommand{KeyMotion::Release, *key});
  }

  void ParseStick(const Words& words, machine::Stick stick, const std::string& name) {
    // Looked at before the general form, so that `off` is never read as a position.
    if (words.count >= 2 && words.word[1] == "off") {
      if (Expect(words, 2, (name + " off").c_str())) Emit(StickOff{stick});
      return;
    }
    const std::string usage = name + " X Y (0-1100) or " + name + " off";
    if (!Expect(words, 3, usage.c_str())) return;
    const std::optional<std::int64_t> x = WholeNumber(words.word[1], GamePort::kFullDeflection);
    const std::optional<std::int64_t> y = WholeNumber(words.word[2], GamePort::kFullDeflection);
    if (!x || !y) {
      Fail(name + " position out of range (0-1100)");
      return;
    }
    // Both values are within 0 to full deflection by now, so the casts lose nothing.
    Emit(StickAt{static_cast<std::uint16_t>(*x), static_cast<std::uint16_t>(*y), stick});
  }

  void ParseButton(const Words& words) {
    if (!Expect(words, 3, "button N down|up")) return;
    const std::optional<std::int64_t> number = WholeNumber(words.word[1], GamePort::kButtonLines);
    // WholeNumber checks only the upper bound, so zero has to be refused here.
    if (!number || *number < 1) {
      Fail("bad button " + Quoted(words.word[1]) + " (1-4)");
      return;
    }
    const std::string_view state = words.word[2];
    if (state != "down" && state != "up") {
      Fail("bad button state " + Quoted(state) + " (down or up)");
      return;
    }
    Emit(ButtonCommand{static_cast<int>(*number),
                       state == "down" ? ButtonMotion::Down : ButtonMotion::Up});
  }

  void ParseSnap(const Words& words) {
    if (!Expect(words, 2, "snap NAME")) return;
    if (!ValidSnapName(words.word[1])) {
      Fail("bad snap name " + Quoted(words.word[1]) +
           " (letters, digits, '_', '-' and '.', not first)");
      return;
    }
    Emit(SnapCommand{std::string(words.word[1])});
  }

  ScriptState& state_;
};

}  // namespace

CommandCursor::CommandCursor(std::string_view script) : text_(script), fromText_(true) {}

CommandCursor::CommandCursor(std::span<const Command> commands) : commands_(commands) {}

// `next_` is an index into the ready list or, for text, into the pending commands of the line last
// parsed.
std::optional<Command> CommandCursor::Next() {
  if (!fromText_) {
    if (next_ == commands_.size()) return std::nullopt;
    return commands_[next_++];
  }
  // A line may give no command (`wait`, a comment), one, or two (`tap`), so lines are read until
  // something is pending or the text ends.
  while (next_ == state_.pending.size()) {
    state_.pending.clear();
    next_ = 0;
    if (state_.error || at_ > text_.size()) return std::nullopt;
    const std::size_t end = text_.find('\n', at_);
    const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
    Parser(state_).Line(text_.substr(at_, stop - at_));
    // One past the size marks the end. For `quit` and a newline, size 5, `at_` goes to 5, an empty
    // last line is parsed, and 6 then ends the reading.
    at_ = end == std::string_view::npos ? text_.size() + 1 : end + 1;
    // A bad line's commands before the fault are not given.
    if (state_.error) state_.pending.clear();
  }
  // The entry can be moved from, since `next_` has passed it and it is not read again.
  return std::move(state_.pending[next_++]);
}

ScriptParse ParseScript(std::string_view text) {
  ScriptParse parse;
  CommandCursor cursor(text);
  while (std::optional<Command> command = cursor.Next()) parse.commands.push_back(*command);
  parse.error = cursor.Error();
  // All or nothing: a cursor gives the commands of the lines before a fault, and here they are
  // dropped.
  if (parse.error) parse.commands.clear();
  return parse;
}

// Reads the whole script as ParseScript does but keeps no commands, so a long one costs little
// memory.
std::optional<ScriptError> CheckScript(std::string_view text) {
  CommandCursor cursor(text);
  while (cursor.Next()) {
  }
  return cursor.Error();
}

namespace {

std::string StickWord(machine::Stick stick) {
  return stick == machine::Stick::B ? "stick2" : "stick";
}

}  // namespace

// Gives the line that parses back to `action`: 550, 0 on stick B becomes `stick2 550 0`. None
// comes back for a key without a name or an invalid snapshot name.
std::optional<std::string> ScriptLine(const Action& action) {
  if (const auto* key = std::get_if<KeyCommand>(&action)) {
    const std::optional<std::string> name = KeyName(key->key);
    if (!name) return std::nullopt;
    return (key->motion == KeyMotion::Press ? "press " : "release ") + *name;
  }
  if (const auto* at = std::get_if<StickAt>(&action)) {
    return StickWord(at->stick) + " " + std::to_string(at->x) + " " + std::to_string(at->y);
  }
  if (const auto* off = std::get_if<StickOff>(&action)) return StickWord(off->stick) + " off";
  if (const auto* button = std::get_if<ButtonCommand>(&action)) {
    return "button " + std::to_string(button->line) +
           (button->motion == ButtonMotion::Down ? " down" : " up");
  }
  if (const auto* snap = std::get_if<SnapCommand>(&action)) {
    if (!ValidSnapName(snap->name)) return std::nullopt;
    return "snap " + snap->name;
  }
  // Whatever matched nothing above is taken for a quit, so a new kind of action needs its own
  // branch before this.
  return "quit";
}

// Takes digits only: an empty text, a sign or a blank gives none, not zero. Leading zeros count
// towards the digit limit.
std::optional<std::int64_t> WholeNumber(std::string_view text, std::int64_t largest) {
  constexpr std::size_t kMostDigits = 18;  // cannot overflow before the comparison
  if (text.empty() || text.size() > kMostDigits) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > largest) return std::nullopt;
  return value;
}

// Gives the end of the vertical retrace that is `frames` ends after `time`; zero or fewer leaves
// the time alone.
Nanoseconds AfterFrames(Nanoseconds time, std::int64_t frames) {
  if (frames <= 0) return time;
  std::int64_t frame = Vga::FrameAt(time);
  // An end at or before `time` does not count. If `time` is in frame 5 with its retrace end still
  // ahead, two frames lead to the end in frame 6; if that end has passed, to the one in frame 7.
  if (Vga::RetraceEnd(frame) <= time) ++frame;
  return Vga::RetraceEnd(frame + frames - 1);
}

}  // namespace tourrun
