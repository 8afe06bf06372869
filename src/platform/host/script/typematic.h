// The scripted keyboard: key presses and releases become the bytes a keyboard sends, at their
// times, with the typematic repeats a held key makes. As on a real keyboard only the key
// pressed last repeats; releasing it stops the repeats, even if other keys are still held.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/host/script/script.h"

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
std::vector<KeyBytes> TypeKeys(std::span<const KeyStroke> strokes, Nanoseconds horizon);

}  // namespace tourrun
