// Well-formed contents for the data files a target does not fuzz, so that its run reaches
// the part under test: each of the exact size the program reads, with a pattern of pixels
// that is neither all transparent nor all one colour.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tour::fuzzing {

std::vector<std::uint8_t> PatternBytes(std::size_t size);

}  // namespace tour::fuzzing
