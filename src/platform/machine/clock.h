// Machine time: nanoseconds since the machine was switched on. Every host counts in it;
// the devices derive their own rates (PIT input clock, VGA dot clock) from it exactly.
#pragma once

#include <cstdint>

namespace machine {

using Nanoseconds = std::int64_t;

inline constexpr Nanoseconds kMicrosecond = 1000;
inline constexpr Nanoseconds kMillisecond = 1000 * kMicrosecond;
inline constexpr Nanoseconds kSecond = 1000 * kMillisecond;

namespace wide {

// A 128-bit unsigned number as two halves, for compilers and word sizes without a 128-bit
// integer type (32-bit targets among them): the same quotient on every build.
struct Product {
  std::uint64_t high;
  std::uint64_t low;
};

constexpr Product Multiply(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t kHalf = 0xFFFFFFFFu;
  const std::uint64_t lowLow = (a & kHalf) * (b & kHalf);
  const std::uint64_t lowHigh = (a & kHalf) * (b >> 32);
  const std::uint64_t highLow = (a >> 32) * (b & kHalf);
  const std::uint64_t highHigh = (a >> 32) * (b >> 32);
  const std::uint64_t middle = (lowLow >> 32) + (lowHigh & kHalf) + (highLow & kHalf);
  return {highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
          (middle << 32) | (lowLow & kHalf)};
}

// `n` ÷ `d` by long division, for a quotient that fits in 64 bits (n.high < d).
constexpr std::uint64_t Divide(Product n, std::uint64_t d) {
  std::uint64_t remainder = n.high;
  std::uint64_t quotient = 0;
  for (int bit = 63; bit >= 0; --bit) {
    const bool carry = (remainder >> 63) != 0;
    remainder = (remainder << 1) | ((n.low >> bit) & 1u);
    quotient <<= 1;
    if (carry || remainder >= d) {
      remainder -= d;
      quotient |= 1u;
    }
  }
  return quotient;
}

constexpr std::uint64_t Magnitude(std::int64_t value) {
  return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

// a × b ÷ c rounded toward zero, for a quotient that fits in 64 bits.
constexpr std::int64_t MulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
  const std::uint64_t quotient = Divide(Multiply(Magnitude(a), Magnitude(b)), Magnitude(c));
  const bool negative = ((a < 0) != (b < 0)) != (c < 0);  // a zero quotient stays zero
  return negative ? static_cast<std::int64_t>(0 - quotient) : static_cast<std::int64_t>(quotient);
}

}  // namespace wide

// Exact a × b ÷ c without overflow for the ranges the devices use. Every port access asks the
// devices the time, so the product stays in 64 bits whenever it fits: the wide division costs
// far more and gives the same quotient.
constexpr std::int64_t MulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
  std::int64_t product = 0;
  if (!__builtin_mul_overflow(a, b, &product)) return product / c;
#if defined(__SIZEOF_INT128__)
  return static_cast<std::int64_t>(static_cast<__int128>(a) * b / c);
#else
  return wide::MulDiv(a, b, c);
#endif
}

}  // namespace machine
