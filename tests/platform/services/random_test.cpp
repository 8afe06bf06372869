/*
 * Checks that RandomBelow gives the same exact numbers in each fresh RunBare run, scales them to
 * the range asked for, and covers a small range without leaving it.
 */
#include "platform/services/random.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/headless_test.h"

namespace tour {
namespace {

using Random = testing::HeadlessTest;

std::vector<int> Draw(std::uint16_t n, int count) {
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(RandomBelow(n));
  return values;
}

// Worked by hand from state := state × 134775813 + 1 (mod 2^32), value (state × n) div 2^32,
// starting from state 0.
TEST_F(Random, EveryRunDrawsTheSameUnseededSequence) {
  std::vector<int> first, second;
  RunBare([&] { first = Draw(100, 6); });
  RunBare([&] { second = Draw(100, 6); });
  EXPECT_EQ(first, (std::vector<int>{0, 3, 86, 20, 27, 67}));
  EXPECT_EQ(second, first);
}

TEST_F(Random, ScalesTheSameStatesToEachRange) {
  std::vector<int> values;
  RunBare([&] {
    // The state moves on whatever n is: the third draw, about 0.861 of 2^32, gives 86 for 100
    // above and 275 for 320 here.
    for (const std::uint16_t n : {2, 7, 320, 65535}) values.push_back(RandomBelow(n));
  });
  EXPECT_EQ(values, (std::vector<int>{0, 0, 275, 13276}));
}

TEST_F(Random, StaysBelowNAndReachesEveryValue) {
  RunBare([] {
    std::vector<int> seen(7, 0);
    for (int i = 0; i < 7000; ++i) {
      const int value = RandomBelow(7);
      ASSERT_LT(value, 7);
      ++seen[static_cast<std::size_t>(value)];
    }
    // An even spread would be 1000 each, and the sequence is fixed, so this cannot fail by chance.
    for (const int count : seen) EXPECT_GT(count, 800);
    EXPECT_EQ(RandomBelow(1), 0);
    EXPECT_EQ(RandomBelow(0), 0);
  });
}

}  // namespace
}  // namespace tour
