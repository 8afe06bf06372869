#include "platform/machine/clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace machine {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

struct Case {
  std::int64_t a, b, c, quotient;
};

// Exact quotients, worked out with unbounded integers.
constexpr Case kCases[] = {
    {0, 1193182, kSecond, 0},
    {kSecond - 1, 1193182, kSecond, 1193181},
    {kMax / 1193182, 1193182, 1000, 9223372036854296},      // the product just fits
    {kMax / 1193182 + 1, 1193182, 1000, 9223372036855489},  // just does not
    {-(kMax / 7) - 1, 7, 3, -3074457345618258604},
    {3'600'000 * kSecond, 25'175'000, 800 * kSecond, 113287500000},
    {kMax, kMax, kMax, kMax},
    {kMax, 1193182, 65536 * kSecond, 167925437830},
    {4611686018427400249, 1099511627783, 2199023255555, 2305843009225234460},
    {-4611686018427400249, 1099511627783, -2199023255555, 2305843009225234460},
    {4611686018427400249, 1099511627783, -2199023255555, -2305843009225234460},
};

// The quotient is the exact one whether the product fits in 64 bits or not, negative
// operands included: the devices' times must not jump where the short path gives way. The
// long division is what builds without a 128-bit integer use, so it is held to the same
// quotients on every build.
TEST(MachineClock, MulDivIsExactOnBothSidesOfTheWideProduct) {
  for (const Case& c : kCases) {
    EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.quotient) << c.a << " × " << c.b << " ÷ " << c.c;
    EXPECT_EQ(wide::MulDiv(c.a, c.b, c.c), c.quotient) << c.a << " × " << c.b << " ÷ " << c.c;
  }
  static_assert(wide::MulDiv(kMax, kMax, kMax) == kMax);
}

}  // namespace
}  // namespace machine
