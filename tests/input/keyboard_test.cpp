/*
 * Schedules raw key codes at set machine times and checks what the program's keyboard handling
 * makes of them: the entry in KeyDown, the AnyKeyDown flag and the number of keys left in the
 * firmware buffer. A typical test queues its bytes on the host first, then calls Watch, which
 * queues the readings on the same clock and runs the program until the last one is taken. Other
 * tests look at the firmware's side: its shift state, its buffer, and which handler holds
 * interrupt vector 9 during and after the run.
 */
#include "input/keyboard.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/machine/bios.h"
#include "support/headless_test.h"
#include "timing/timer.h"

namespace tour {
namespace {

using machine::kMillisecond;
using machine::Nanoseconds;

// What a reader of the table sees at one moment.
struct Seen {
  std::uint8_t entry;
  std::uint8_t any;
  int typeAhead;  // keys waiting in the firmware buffer
};

class Keyboard : public testing::HeadlessTest {
 protected:
  // Runs the program after start-up, waiting, past the last checkpoint; at each checkpoint
  // records what `entry` reads.
  std::vector<Seen> Watch(std::uint8_t entry, const std::vector<Nanoseconds>& checkpoints,
                          bool fastTimer = false) {
    // The callbacks hold a reference to this local, so Watch may return only after each of them
    // has run; the Halt loop below waits for exactly that count.
    std::vector<Seen> seen;
    for (const Nanoseconds when : checkpoints) {
      // Readings are stored in the order they fire, so checkpoints must be given in rising time
      // for seen[i] to belong to checkpoints[i].
      host.At(when, [&seen, entry](machine::Machine& m) {
        seen.push_back({KeyDown[entry], AnyKeyDown, m.bios().KeysWaiting()});
      });
    }
    RunAfterStartUp([&] {
      if (fastTimer) SetTimerRate(kFastTimerRate);
      while (seen.size() < checkpoints.size()) machine::Halt();
    });
    return seen;
  }
};

bool operator==(const Seen& a, const Seen& b) {
  return a.entry == b.entry && a.any == b.any && a.typeAhead == b.typeAhead;
}
// GoogleTest finds this by argument-dependent lookup and prints with it when a comparison fails.
// The int{} matters: a std::uint8_t streams as a character, so 0 and 1 would come out unreadable.
void PrintTo(const Seen& s, std::ostream* out) {
  *out << "{entry " << int{s.entry} << ", any " << int{s.any} << ", type-ahead " << s.typeAhead
       << "}";
}

struct KeyCase {
  const char* name;
  std::uint8_t press;
  std::uint8_t entry;
};

class KeyboardPressRelease : public Keyboard, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyboardPressRelease, PressSetsTheEntryAndReleaseClearsIt) {
  const KeyCase c = GetParam();
  host.KeyBytes(10 * kMillisecond, {c.press});
  // Bit 7 turns a press code into its release: R is 0x13 down and 0x93 up. The OR yields an int,
  // and a braced list forbids narrowing, hence the cast.
  host.KeyBytes(50 * kMillisecond, {static_cast<std::uint8_t>(c.press | 0x80)});
  const std::vector<Seen> seen =
      Watch(c.entry, {5 * kMillisecond, 20 * kMillisecond, 60 * kMillisecond});
  // One reading before the press, one while the key is held, one after the release. Type-ahead
  // must be 0 even in the middle one, so the press is not left waiting in the firmware buffer.
  EXPECT_EQ(seen, (std::vector<Seen>{{0, 0, 0}, {1, 1, 0}, {0, 0, 0}}));
}

// Names become part of the test names, which must be unique and made of letters, digits and
// underscores. 0x44 is 68, and 0x7F is the largest code that leaves bit 7 free for the release.
INSTANTIATE_TEST_SUITE_P(Keys, KeyboardPressRelease,
                         ::testing::Values(KeyCase{"Esc", 0x01, kScanEsc},
                                           KeyCase{"R", 0x13, kScanR},
                                           KeyCase{"Enter", 0x1C, kScanEnter},
                                           KeyCase{"KeypadStar", 0x37, kScanKeypadStar},
                                           KeyCase{"Keypad8", 0x48, kScanUp},
                                           KeyCase{"F10", 0x44, 68}, KeyCase{"Code127", 0x7F, 127}),
                         [](const auto& info) { return std::string(info.param.name); });

// The grey cursor keys send E0h before both codes and land on the keypad arrows' entries.
class KeyboardGreyCursor : public Keyboard, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyboardGreyCursor, UpdatesTheKeypadEntry) {
  const KeyCase c = GetParam();
  host.KeyBytes(10 * kMillisecond, {0xE0, c.press});
  host.KeyBytes(50 * kMillisecond, {0xE0, static_cast<std::uint8_t>(c.press | 0x80)});
  const std::vector<Seen> seen = Watch(c.entry, {20 * kMillisecond, 60 * kMillisecond});
  EXPECT_EQ(seen, (std::vector<Seen>{{1, 1, 0}, {0, 0, 0}}));
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyboardGreyCursor,
                         ::testing::Values(KeyCase{"Up", 0x48, kScanUp},
                                           KeyCase{"Left", 0x4B, kScanLeft},
                                           KeyCase{"Right", 0x4D, kScanRight},
                                           KeyCase{"Down", 0x50, kScanDown}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Keyboard, AnyKeyDownStaysUpUntilTheLastOfTwoKeysIsReleased) {
  host.KeyBytes(10 * kMillisecond, {0x13});  // R
  host.KeyBytes(20 * kMillisecond, {0x14});  // T
  host.KeyBytes(30 * kMillisecond, {0x93});  // R up
  host.KeyBytes(40 * kMillisecond, {0x94});  // T up
  const std::vector<Seen> seen =
      Watch(kScanT, {15 * kMillisecond, 25 * kMillisecond, 35 * kMillisecond, 45 * kMillisecond});
  // The entry watched is T's. At 15 ms only R is down, so the entry is 0 while the flag is 1; at
  // 35 ms R is up again and T alone keeps the flag at 1.
  EXPECT_EQ(seen, (std::vector<Seen>{{0, 1, 0}, {1, 1, 0}, {1, 1, 0}, {0, 0, 0}}));
}

struct PrefixCase {
  const char* name;
  std::uint8_t prefix;
  std::uint8_t entry;
};

class KeyboardPrefix : public Keyboard, public ::testing::WithParamInterface<PrefixCase> {};

// A prefix byte is a release code like any other: of entry 96 for E0h, 97 for E1h.
TEST_P(KeyboardPrefix, ClearsItsEntry) {
  const PrefixCase c = GetParam();
  // The entry's own number is sent as a press code first, so that there is a 1 to clear: 0xE0
  // without bit 7 is 0x60, or 96.
  host.KeyBytes(10 * kMillisecond, {c.entry});
  host.KeyBytes(30 * kMillisecond, {c.prefix});
  const std::vector<Seen> seen = Watch(c.entry, {20 * kMillisecond, 40 * kMillisecond});
  EXPECT_EQ(seen, (std::vector<Seen>{{1, 1, 0}, {0, 0, 0}}));
}

INSTANTIATE_TEST_SUITE_P(Prefixes, KeyboardPrefix,
                         ::testing::Values(PrefixCase{"E0", 0xE0, 96}, PrefixCase{"E1", 0xE1, 97}),
                         [](const auto& info) { return std::string(info.param.name); });

// Typematic repeats are press codes again: the entry stays 1 and nothing piles up in the
// firmware buffer, also with the timer at its fast rate beside the keyboard.
TEST_F(Keyboard, HeldKeyStaysDownThroughRepeatsAndNothingIsLeftInTheFirmwareBuffer) {
  host.KeyBytes(0, {0xE0, 0x48});
  for (int repeat = 0; repeat < 10; ++repeat) {
    // Repeats arrive at 500, 600 and so on up to 1400 ms, with no release between them; the only
    // release comes at 1450 ms.
    host.KeyBytes((500 + 100 * repeat) * kMillisecond, {0xE0, 0x48});
  }
  host.KeyBytes(1450 * kMillisecond, {0xE0, 0xC8});
  std::vector<Nanoseconds> checkpoints;
  for (int ms = 100; ms <= 1400; ms += 50) checkpoints.push_back(ms * kMillisecond);
  checkpoints.push_back(1500 * kMillisecond);

  const std::vector<Seen> seen = Watch(kScanUp, checkpoints, /*fastTimer=*/true);
  // Leaves out the last reading, the one after the release. Writing i + 1 < size() keeps the
  // unsigned arithmetic from wrapping if the list were empty.
  for (std::size_t i = 0; i + 1 < seen.size(); ++i) EXPECT_EQ(seen[i], (Seen{1, 1, 0})) << i;
  EXPECT_EQ(seen.back(), (Seen{0, 0, 0}));
}

TEST_F(Keyboard, FirmwareStillSeesEveryCode) {
  host.KeyBytes(10 * kMillisecond, {0x2A, 0x1E});  // left shift held, then A
  std::uint8_t shiftFlags = 0;
  std::uint16_t tailMoved = 0;
  RunAfterStartUp([&] {
    // The starting tail is read before the first wait, since only the distance it moves counts,
    // not where the buffer happens to stand.
    const std::uint16_t tail = machine::ReadBiosWord(machine::Bios::kKeyboardTail);
    while (host.Now() < 30 * kMillisecond) machine::Halt();
    shiftFlags = machine::ReadBiosWord(machine::Bios::kShiftFlags) & 0xFF;
    // A key takes one two-byte word in the firmware buffer and shift takes none, so the expected
    // distance is 2.
    tailMoved =
        static_cast<std::uint16_t>(machine::ReadBiosWord(machine::Bios::kKeyboardTail) - tail);
  });
  EXPECT_EQ(shiftFlags & 0x02, 0x02) << "the firmware's shift state follows the keys";
  EXPECT_EQ(tailMoved, 2) << "the firmware typed the A, and the handler took it back";
  EXPECT_EQ(pc.bios().KeysWaiting(), 0);
}

TEST_F(Keyboard, KeyHeldBeforeTheStartReadsAsReleased) {
  // Stale values are planted before the program runs. The reading at 20 ms comes before any key
  // code, so only start-up can have cleared them.
  KeyDown[kScanEnter] = 1;
  AnyKeyDown = 1;
  host.KeyBytes(30 * kMillisecond, {0x1C});
  const std::vector<Seen> seen = Watch(kScanEnter, {20 * kMillisecond, 40 * kMillisecond});
  EXPECT_EQ(seen, (std::vector<Seen>{{0, 0, 0}, {1, 1, 0}}));
}

TEST_F(Keyboard, ExitGivesVector9BackToTheFirmware) {
  RunAfterStartUp([] { EXPECT_EQ(machine::GetInterruptVector(9), &KeyboardInterrupt); });
  EXPECT_EQ(machine::GetInterruptVector(9), &machine::FirmwareKeyboardInterrupt);

  // Both codes are due at once, now that the program has ended. The press types one key and the
  // release none, which gives the count of 1 below; 0x1E is 30, the entry checked last.
  host.KeyBytes(host.Now(), {0x1E, 0x9E});
  while (host.Now() < 50 * kMillisecond) machine::Halt();
  EXPECT_EQ(pc.bios().KeysWaiting(), 1) << "typing reaches the firmware buffer again";
  EXPECT_EQ(KeyDown[30], 0);
}

}  // namespace
}  // namespace tour
