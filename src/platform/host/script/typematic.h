// The scripted keyboard: key presses and releases become the bytes a keyboard sends, at their
// times, with the typematic repeats a held key makes. As on a real keyboard only the key
// pressed last repeats; releasing it stops the repeats, even if other keys are still held.
// The repeats are made one at a time as they are asked for, so a key held until a far horizon
// costs no more memory than one held for a moment. This is the one typematic rule: tourrun's
// runner, a script played in the window, and a player's keys on every host (KeyboardOnClock,
// fed by the player's input path) all type through a Typist.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "platform/host/clock/virtual_clock.h"
#include "platform/host/script/script.h"

namespace machine {
class Machine;
}

namespace tourrun {

inline constexpr Nanoseconds kTypematicDelay = 500 * machine::kMillisecond;
inline constexpr Nanoseconds kTypematicPeriod = 100 * machine::kMillisecond;

struct KeyStroke {
  Nanoseconds time;
  KeyMotion motion;
  Key key;
};

struct KeyBytes {
  Nanoseconds time;
  std::vector<std::uint8_t> bytes;
  friend bool operator==(const KeyBytes&, const KeyBytes&) = default;
};

// What a Typist makes next: a stroke's bytes, or a repeat of the key pressed last.
struct Upcoming {
  Nanoseconds time;
  bool repeat;
  KeyStroke stroke;  // the stroke, or for a repeat the press it repeats
};

// Strokes in time order. Repeats are made only before `horizon`; a stroke at the moment a
// repeat falls due replaces that repeat.
class Typist {
 public:
  Typist(std::vector<KeyStroke> strokes, Nanoseconds horizon)
      : strokes_(strokes.begin(), strokes.end()), horizon_(horizon) {}

  // A stroke known only now; it goes after the strokes given at the same time. Its time is
  // not before anything already made.
  void Add(const KeyStroke& stroke);

  // Whether a stroke given is still to be made.
  bool HasStrokes() const { return !strokes_.empty(); }
  // What Next() will make, without making it.
  std::optional<Upcoming> Peek() const;
  // The next bytes in time order, or nothing once the strokes and their repeats are done.
  std::optional<KeyBytes> Next();

 private:
  std::deque<KeyStroke> strokes_;
  Nanoseconds horizon_;
  bool repeating_ = false;  // the key pressed last is held
  Key repeatKey_{};
  Nanoseconds nextRepeat_ = 0;
};

// A Typist on a host's clock, for strokes that become known while the machine runs: the next
// thing it makes is always scheduled, so that a wait ends at it as in a run that had every
// stroke from the start, and a stroke given later that comes first takes that back. Given the
// same strokes at the same times it types what TypeKeyCommands does, byte for byte and moment
// for moment.
class KeyboardOnClock {
 public:
  // Told of each stroke as it takes effect, after its bytes are in the keyboard.
  using StrokeTyped = std::function<void(const KeyStroke&)>;

  KeyboardOnClock(hostclock::VirtualClock& clock, Nanoseconds horizon, StrokeTyped typed = {});
  KeyboardOnClock(const KeyboardOnClock&) = delete;
  KeyboardOnClock& operator=(const KeyboardOnClock&) = delete;
  ~KeyboardOnClock();

  // `stroke.time` is after the clock's now.
  void Add(const KeyStroke& stroke);

 private:
  void Schedule();
  void Type(machine::Machine& pc);

  hostclock::VirtualClock& clock_;
  Typist typist_;
  StrokeTyped typed_;
  std::optional<Upcoming> scheduled_;
  hostclock::VirtualClock::Ticket ticket_{};
};

// Where typed bytes go: `at` runs an action on the machine at a machine time, as a host's
// virtual clock does.
using ScheduleAt = std::function<void(Nanoseconds, std::function<void(machine::Machine&)>)>;

// Types the key commands of a script, with their repeats before `horizon`, through `at`. Each
// key event schedules the one after it as it runs, and the commands are read as they are
// reached, so the clock holds one at a time however long a key is held or the script is.
void TypeKeyCommands(CommandCursor commands, Nanoseconds horizon, ScheduleAt at);

// Every byte a Typist makes, at once: for strokes whose repeats end soon.
std::vector<KeyBytes> TypeKeys(std::span<const KeyStroke> strokes, Nanoseconds horizon);

}  // namespace tourrun
