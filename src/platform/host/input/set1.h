// The bytes a PC keyboard sends, scan code set 1: a key's make code when it goes down (and at
// each typematic repeat), the make code with bit 7 set when it comes up, E0h first for the
// keys a later keyboard added. Every host that has a real keyboard maps its own key names
// onto these (the window from SDL's scancodes, the web page from the browser's key codes).
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace hostinput {

// The bytes of one key edge; Pause is the longest at six.
struct KeyBytes {
  std::array<std::uint8_t, 6> bytes{};
  std::uint8_t count = 0;

  std::span<const std::uint8_t> View() const { return {bytes.data(), count}; }
  bool Empty() const { return count == 0; }
};

enum class KeyEdge : std::uint8_t { Press, Release };

// Print Screen and Pause send sequences of their own instead of one make code.
enum class Sequence : std::uint8_t { Plain, PrintScreen, Pause };

// A key as the keyboard knows it.
struct PcKey {
  std::uint8_t make = 0;
  bool extended = false;  // sent after E0h
  Sequence sequence = Sequence::Plain;
};

inline constexpr PcKey kPrintScreen{0x37, true, Sequence::PrintScreen};
inline constexpr PcKey kPause{0x45, false, Sequence::Pause};

// What the keyboard sends for `key` going down or up.
KeyBytes Set1Codes(PcKey key, KeyEdge edge);

}  // namespace hostinput
