// The random numbers of the rain: never seeded, so every run draws the same sequence.
#pragma once

#include <cstdint>

namespace tour {

// An integer 0 .. n-1 (0 when n is 0).
std::uint16_t RandomBelow(std::uint16_t n);
void ResetRandom();

}  // namespace tour
