// Machine time: nanoseconds since the machine was switched on. Every host counts in it;
// the devices derive their own rates (PIT input clock, VGA dot clock) from it exactly.
#pragma once

#include <cstdint>

namespace machine {

using Nanoseconds = std::int64_t;

inline constexpr Nanoseconds kMicrosecond = 1000;
inline constexpr Nanoseconds kMillisecond = 1000 * kMicrosecond;
inline constexpr Nanoseconds kSecond = 1000 * kMillisecond;

// Exact a × b ÷ c without overflow for the ranges the devices use. Every port access asks the
// devices the time, so the product stays in 64 bits whenever it fits: the wide division costs
// far more and gives the same quotient.
constexpr std::int64_t MulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
  std::int64_t product = 0;
  if (!__builtin_mul_overflow(a, b, &product)) return product / c;
  return static_cast<std::int64_t>(static_cast<__int128>(a) * b / c);
}

}  // namespace machine
