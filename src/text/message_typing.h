// Typing a message of up to five lines into the text box at the bottom of the screen, one
// character at a time at the talking speed. Used by the town walk's talk message and the two
// pages of the tour introduction.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tour {

inline constexpr std::size_t kMessageLines = 5;
inline constexpr std::size_t kMessageLineLength = 38;

// A length byte and 38 characters. Callers fill all 38 (space-padded); the typing scans every
// position whatever the length byte says.
struct MessageLine {
  std::uint8_t length;
  std::array<std::uint8_t, kMessageLineLength> characters;
};

// Five lines, line 0 first: 195 bytes, owned by the caller.
using MessageBlock = std::array<MessageLine, kMessageLines>;
static_assert(sizeof(MessageBlock) == 195);

// Character j (1..38) of line i goes to (8j, 145 + 10i) in Font7x9, value v in colour + v - 1.
// Codes up to 32 take no time and draw nothing. After each drawn character the typing waits
// TalkingSpeed ticks and presents, unless input is active (the player hurries it) or the
// speed is 0; a final present shows the rest. Returns once a key or button that was not
// already held when the typing ended has been pressed and released. Font7x9 must be loaded
// and the text-box panel presented beforehand.
void TypeMessage(const MessageBlock& block, std::uint8_t colour);

}  // namespace tour
