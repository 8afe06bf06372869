// The keys a tourrun script names, and the scan codes (set 1) a real keyboard sends for them.
// Used by the script parser and by the typist that turns key presses into timed bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/input/set1.h"

namespace tourrun {

struct Key {
  std::uint8_t code = 0;  // the make code, 1..127
  bool extended = false;  // the grey keys send E0h before each code
  // Print Screen and Pause send sequences of their own (set1.h).
  hostinput::Sequence sequence = hostinput::Sequence::Plain;
  friend bool operator==(const Key&, const Key&) = default;
};

inline constexpr std::uint8_t kExtendedPrefix = 0xE0;
inline constexpr std::uint8_t kBreakBit = 0x80;

// A key name (`Esc`, `Up`, `Kp8`, `Home`, `A`, `7`, `F10`, `Pause`, ... in any letter case) or a
// decimal scan code 1-127 of more than one digit ("01" is scan code 1, "1" the digit key).
std::optional<Key> FindKey(std::string_view name);

// The name FindKey knows `key` by; none for an extended key that has no name.
std::optional<std::string> KeyName(Key key);

std::vector<std::uint8_t> MakeBytes(Key key);
// Pause has no break code: its release sends nothing.
std::vector<std::uint8_t> BreakBytes(Key key);
// Whether a held key repeats its make code: every key but Pause.
bool Repeats(Key key);

}  // namespace tourrun
