/*
 * Checks TypeKeys, which turns timed key strokes into the timed bytes a keyboard would send,
 * repeats included. Each case gives strokes in time order, a horizon and the full list of bytes
 * expected, so a missing or extra repeat fails. The small helpers take milliseconds and scale them
 * to the nanoseconds that the code under test uses.
 */
#include "platform/host/script/typematic.h"

#include <gtest/gtest.h>

#include <vector>

namespace tourrun {
namespace {

using machine::kMillisecond;

constexpr Key kA{0x1E, false};
constexpr Key kB{0x30, false};
constexpr Key kUp{0x48, true};

KeyStroke Press(Nanoseconds ms, Key key) {
  return {ms * kMillisecond, KeyMotion::Press, key};
}
KeyStroke Release(Nanoseconds ms, Key key) {
  return {ms * kMillisecond, KeyMotion::Release, key};
}
KeyBytes At(Nanoseconds ms, std::vector<std::uint8_t> bytes) {
  return {ms * kMillisecond, std::move(bytes)};
}

TEST(Typematic, HeldKeysRepeatAfterHalfASecondThenEveryTenthAsAKeyboardDoes) {
  struct Case {
    const char* what;
    std::vector<KeyStroke> strokes;
    Nanoseconds horizonMs;
    std::vector<KeyBytes> expected;
  };
  // A repeat is due 500 ms after the latest press and each 100 ms from then on. A release at the
  // same instant wins, so a key let go at 500 ms sends no repeat. With B pressed at 300 ms the
  // repeats fall at 800 and 900, and A stays silent after B is released at 1000 although it is
  // still held. The horizon itself is excluded: with 800 ms the last repeat is at 700.
  const std::vector<Case> cases = {
      {"held 750 ms",
       {Press(0, kA), Release(750, kA)},
       10'000,
       {At(0, {0x1E}), At(500, {0x1E}), At(600, {0x1E}), At(700, {0x1E}), At(750, {0x9E})}},
      {"released as the first repeat falls due",
       {Press(0, kA), Release(500, kA)},
       10'000,
       {At(0, {0x1E}), At(500, {0x9E})}},
      {"a tap is too short to repeat",
       {Press(100, kA), Release(142, kA)},
       10'000,
       {At(100, {0x1E}), At(142, {0x9E})}},
      {"grey keys repeat with their prefix",
       {Press(0, kUp), Release(650, kUp)},
       10'000,
       {At(0, {0xE0, 0x48}), At(500, {0xE0, 0x48}), At(600, {0xE0, 0x48}), At(650, {0xE0, 0xC8})}},
      {"the key pressed last takes the repeat over, for good",
       {Press(0, kA), Press(300, kB), Release(1000, kB), Release(1200, kA)},
       10'000,
       {At(0, {0x1E}), At(300, {0x30}), At(800, {0x30}), At(900, {0x30}), At(1000, {0xB0}),
        At(1200, {0x9E})}},
      {"releasing another key leaves the repeat alone",
       {Press(0, kA), Press(100, kB), Release(300, kA), Release(700, kB)},
       10'000,
       {At(0, {0x1E}), At(100, {0x30}), At(300, {0x9E}), At(600, {0x30}), At(700, {0xB0})}},
      {"pressing a held key again starts its delay over",
       {Press(0, kA), Press(400, kA), Release(1000, kA)},
       10'000,
       {At(0, {0x1E}), At(400, {0x1E}), At(900, {0x1E}), At(1000, {0x9E})}},
      {"a key never released repeats until the horizon",
       {Press(0, kA)},
       800,
       {At(0, {0x1E}), At(500, {0x1E}), At(600, {0x1E}), At(700, {0x1E})}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TypeKeys(c.strokes, c.horizonMs * kMillisecond), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace tourrun
