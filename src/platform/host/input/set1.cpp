#include "platform/host/input/set1.h"

#include <initializer_list>

namespace hostinput {

namespace {

constexpr std::uint8_t kExtendedPrefix = 0xE0;
constexpr std::uint8_t kBreakBit = 0x80;

KeyBytes Bytes(std::initializer_list<std::uint8_t> list) {
  KeyBytes out;
  for (const std::uint8_t b : list) out.bytes[out.count++] = b;
  return out;
}

}  // namespace

KeyBytes Set1Codes(PcKey key, KeyEdge edge) {
  const bool press = edge == KeyEdge::Press;
  switch (key.sequence) {
    // Print Screen makes as a shifted extended key; Pause sends its whole sequence on press
    // and nothing on release, as it has no break code of its own.
    case Sequence::PrintScreen:
      return press ? Bytes({0xE0, 0x2A, 0xE0, 0x37}) : Bytes({0xE0, 0xB7, 0xE0, 0xAA});
    case Sequence::Pause:
      return press ? Bytes({0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}) : KeyBytes{};
    case Sequence::Plain:
      break;
  }
  const std::uint8_t code = press ? key.make : static_cast<std::uint8_t>(key.make | kBreakBit);
  return key.extended ? Bytes({kExtendedPrefix, code}) : Bytes({code});
}

}  // namespace hostinput
