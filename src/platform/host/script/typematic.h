// The scripted keyboard: key presses and releases become the bytes a keyboard sends, at their
// times, with the typematic repeats a held key makes. As on a real keyboard only the key
// pressed last repeats; releasing it stops the repeats, even if other keys are still held.
// The repeats are made one at a time as they are asked for, so a key held until a far horizon
// costs no more memory than one held for a moment. Used by tourrun's runner and by the
// window's --play.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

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

// Strokes in time order. Repeats are made only before `horizon`; a stroke at the moment a
// repeat falls due replaces that repeat.
class Typist {
 public:
  Typist(std::vector<KeyStroke> strokes, Nanoseconds horizon)
      : strokes_(std::move(strokes)), horizon_(horizon) {}

  // The next bytes in time order, or nothing once the strokes and their repeats are done.
  std::optional<KeyBytes> Next();

 private:
  std::vector<KeyStroke> strokes_;
  Nanoseconds horizon_;
  std::size_t nextStroke_ = 0;
  bool repeating_ = false;  // the key pressed last is held
  Key repeatKey_{};
  Nanoseconds nextRepeat_ = 0;
};

// Where typed bytes go: `at` runs an action on the machine at a machine time, as a host's
// virtual clock does.
using ScheduleAt = std::function<void(Nanoseconds, std::function<void(machine::Machine&)>)>;

// Types the key commands of a script, with their repeats before `horizon`, through `at`. Each
// key event schedules the one after it as it runs, so the clock holds one at a time however
// long a key is held.
void TypeKeyCommands(std::span<const Command> commands, Nanoseconds horizon, ScheduleAt at);

// Every byte a Typist makes, at once: for strokes whose repeats end soon.
std::vector<KeyBytes> TypeKeys(std::span<const KeyStroke> strokes, Nanoseconds horizon);

}  // namespace tourrun
