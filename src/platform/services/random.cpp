/*
 * Steps a 32-bit state that wraps, then scales it by n: from state 0, n = 100 gives 0, then 3.
 */
#include "platform/services/random.h"

namespace tour {

namespace {

constexpr std::uint32_t kMultiplier = 134775813;  // 08088405h
std::uint32_t state = 0;

}  // namespace

std::uint16_t RandomBelow(std::uint16_t n) {
  state = state * kMultiplier + 1;
  return static_cast<std::uint16_t>((static_cast<std::uint64_t>(state) * n) >> 32);
}

void ResetRandom() {
  state = 0;
}

}  // namespace tour
