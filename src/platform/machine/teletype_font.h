// The video firmware's own 8x8 character set, which its teletype draws in mode 13h: codes 32 to
// 126, eight lines of eight dots each, bit 7 the leftmost dot. Other codes draw blank. Used by
// the Vga's teletype.
#pragma once

#include <cstdint>

namespace machine {

inline constexpr int kTeletypeGlyphSize = 8;

// Line 0 is the top; lines outside 0-7 are blank.
std::uint8_t TeletypeGlyphLine(std::uint8_t code, int line);

}  // namespace machine
