#include "support/game_files.h"

namespace tour::fuzzing {

std::vector<std::uint8_t> PatternBytes(std::size_t size) {
  // Zero every fifth byte (transparent in sprites and glyphs), a spread of colours elsewhere.
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) {
    bytes[i] = i % 5 == 0 ? 0 : static_cast<std::uint8_t>(i * 37 % 251 + 1);
  }
  return bytes;
}

std::vector<std::uint8_t> ChosenFile(std::uint8_t choice, std::uint8_t file,
                                     std::span<const std::uint8_t> fuzzed,
                                     std::size_t wellFormedBytes) {
  constexpr std::uint8_t kAllFiles = 3;
  const std::uint8_t chosen = choice & kFileChoiceBits;
  if (chosen == file || chosen == kAllFiles) return {fuzzed.begin(), fuzzed.end()};
  return PatternBytes(wellFormedBytes);
}

}  // namespace tour::fuzzing
