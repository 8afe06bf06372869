// Well-formed contents for the data files a target does not fuzz, so that its run reaches
// the part under test: each of the exact size the program reads, with a pattern of pixels
// that is neither all transparent nor all one colour.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tour::fuzzing {

std::vector<std::uint8_t> PatternBytes(std::size_t size);

// For targets that fuzz one of three files at a time: `choice` (the low two bits of the
// input's first byte) names file 0, 1 or 2, or all three with 3. File `file` gets `fuzzed`
// when chosen, else well-formed bytes of its size.
inline constexpr std::uint8_t kFileChoiceBits = 0x03;
std::vector<std::uint8_t> ChosenFile(std::uint8_t choice, std::uint8_t file,
                                     std::span<const std::uint8_t> fuzzed,
                                     std::size_t wellFormedBytes);

}  // namespace tour::fuzzing
