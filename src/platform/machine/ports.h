// The I/O ports of the PC that the program uses, and the one command byte it writes to the
// interrupt controller. Named once for the devices and the program alike.
#pragma once

#include <cstdint>

namespace machine {

inline constexpr std::uint16_t kPicCommandPort = 0x20;
inline constexpr std::uint8_t kEndOfInterrupt = 0x20;  // non-specific EOI
inline constexpr std::uint16_t kPitChannel0Port = 0x40;
inline constexpr std::uint16_t kPitControlPort = 0x43;
inline constexpr std::uint16_t kKeyboardDataPort = 0x60;
inline constexpr std::uint16_t kGamePort = 0x201;
inline constexpr std::uint16_t kDacReadIndexPort = 0x3C7;
inline constexpr std::uint16_t kDacWriteIndexPort = 0x3C8;
inline constexpr std::uint16_t kDacDataPort = 0x3C9;
inline constexpr std::uint16_t kInputStatusPort = 0x3DA;

}  // namespace machine
