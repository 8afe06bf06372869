#include "platform/machine/clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace machine {
namespace {

// The quotient is the exact one whether the product fits in 64 bits or not, negative
// operands included: the devices' times must not jump where the short path gives way.
TEST(MachineClock, MulDivIsExactOnBothSidesOfTheWideProduct) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  struct Case {
    std::int64_t a, b, c;
  };
  const Case cases[] = {
      {0, 1193182, kSecond},
      {kSecond - 1, 1193182, kSecond},
      {kMax / 1193182, 1193182, 1000},      // just fits
      {kMax / 1193182 + 1, 1193182, 1000},  // just does not
      {-(kMax / 7) - 1, 7, 3},
      {3'600'000 * kSecond, 25'175'000, 800 * kSecond},
  };
  for (const Case& c : cases) {
    const auto wide = static_cast<std::int64_t>(static_cast<__int128>(c.a) * c.b / c.c);
    EXPECT_EQ(MulDiv(c.a, c.b, c.c), wide) << c.a << " × " << c.b << " ÷ " << c.c;
  }
}

}  // namespace
}  // namespace machine
