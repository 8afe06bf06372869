/*
 * Checks the palette fades, rotation, menu colours and tint by watching the port writes they make,
 * along with their timing. Record runs a set-up step, waits for a retrace to end, logs the
 * effect's port writes and has DecodeDacWrites turn them into timed entry writes. For effects that
 * rewrite the whole palette, Passes then cuts these into groups of 256. The groups are compared
 * with colours worked out here in integer arithmetic, mostly by Scaled from the Sample pattern,
 * while Entry reads what the DAC holds once the run is over.
 */
#include "video/palette_effects.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/services/bytes.h"
#include "support/headless_test.h"
#include "video/display.h"

namespace tour {
namespace {

using machine::Nanoseconds;
using machine::Rgb6;
using machine::Vga;

constexpr std::size_t kEntries = 256;

// The time is that of the third component's write, the one that completes the entry.
struct DacWrite {
  Nanoseconds time;
  std::uint8_t index;
  Rgb6 colour;
};

// One pass of a fade: 256 entry writes, entry 0 first.
using Pass = std::array<Rgb6, kEntries>;

// `retraces` counts those that began between the start and the end of the effect, whether or not
// it wrote anything in them.
struct Recording {
  std::vector<DacWrite> writes;
  std::int64_t retraces = 0;
};

// Turns the program's port writes into DAC entry writes, as the DAC itself counts them.
std::vector<DacWrite> DecodeDacWrites(const std::vector<machine::PortWrite>& log) {
  std::vector<DacWrite> writes;
  // Eight bits wide, so after entry 255 the index returns to 0.
  std::uint8_t index = 0;
  int component = 0;
  Rgb6 pending;
  for (const machine::PortWrite& write : log) {
    if (write.port == machine::kDacWriteIndexPort) {
      index = write.value;
      // A new index abandons a half-written colour: the next data byte is taken as red.
      component = 0;
    } else if (write.port == machine::kDacDataPort) {
      const std::uint8_t value = write.value & 63;
      if (component == 0) pending.red = value;
      if (component == 1) pending.green = value;
      if (component == 2) pending.blue = value;
      // The index moves on after three components, so one index write can serve a run of entries:
      // 128 followed by six data bytes decodes to entries 128 and 129.
      if (++component == 3) {
        writes.push_back({write.time, index++, pending});
        component = 0;
      }
    }
  }
  return writes;
}

class PaletteEffects : public testing::HeadlessTest {
 protected:
  // Runs `effect` after `setUp`, from the end of a retrace, recording its DAC writes and the
  // retraces that began while it ran.
  Recording Record(const std::function<void()>& setUp, const std::function<void()>& effect) {
    Recording recording;
    std::vector<machine::PortWrite> log;
    RunAfterStartUp([&] {
      setUp();
      // Starting just after a retrace gives the effect nearly a whole frame before the next one,
      // which makes the retrace counts repeatable.
      WaitVerticalRetrace();
      const Nanoseconds start = Now();
      // Attached after the set-up so that its palette writes stay out of the log, and detached
      // right after the effect for the same reason.
      pc.SetPortWriteLog(&log);
      effect();
      pc.SetPortWriteLog(nullptr);
      // RetracesStartedBy is a running total, so the difference is the number that began during
      // the effect.
      recording.retraces = Vga::RetracesStartedBy(Now()) - Vga::RetracesStartedBy(start);
    });
    recording.writes = DecodeDacWrites(log);
    return recording;
  }

  Rgb6 Entry(std::size_t index) const { return pc.vga().Colours()[index]; }
};

// Splits writes into whole passes, checking that each pass writes 0..255 in order.
std::vector<Pass> Passes(const std::vector<DacWrite>& writes) {
  // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value. 600
  // writes would record a failure, and the loop would still handle the two whole passes and leave
  // out the last 88.
  EXPECT_EQ(writes.size() % kEntries, 0u);
  std::vector<Pass> passes(writes.size() / kEntries);
  for (std::size_t i = 0; i < passes.size() * kEntries; ++i) {
    EXPECT_EQ(writes[i].index, i % kEntries);
    passes[i / kEntries][i % kEntries] = writes[i].colour;
  }
  return passes;
}

// Distinct colours, every component somewhere between 0 and 63.
Rgb6 Sample(std::size_t i) {
  // Entry 10 is {10, 50, 53} and entry 20 is {20, 36, 43}; red and blue add up to 63, so swapping
  // them changes the colour.
  return {static_cast<std::uint8_t>(i % 64), static_cast<std::uint8_t>((i * 5) % 64),
          static_cast<std::uint8_t>(63 - i % 64)};
}

// Writes to the DAC through the program's own function, so it belongs in a set-up step, while the
// machine is running.
void LoadSample() {
  for (std::size_t i = 0; i < kEntries; ++i) {
    const Rgb6 c = Sample(i);
    SetPaletteEntry(static_cast<std::uint8_t>(i), c.red, c.green, c.blue);
  }
}

// Holds the same colours as LoadSample puts in the DAC, so fades that take a palette and fades
// that read the DAC can be checked against the same expected passes.
Palette SamplePalette() {
  Palette palette;
  for (std::size_t i = 0; i < kEntries; ++i) {
    const Rgb6 c = Sample(i);
    palette[i] = {c.red, c.green, c.blue};
  }
  return palette;
}

Pass Scaled(const std::function<Rgb6(std::size_t)>& colours, int k, int n) {
  Pass pass;
  for (std::size_t i = 0; i < kEntries; ++i) {
    const Rgb6 c = colours(i);
    // Multiplies before dividing, in int, and drops the fraction: 63 at step 25 of 50 is 1575 / 50
    // = 31. Dividing first would give 0 for each step below n, and n must not be 0.
    pass[i] = {static_cast<std::uint8_t>(c.red * k / n), static_cast<std::uint8_t>(c.green * k / n),
               static_cast<std::uint8_t>(c.blue * k / n)};
  }
  return pass;
}

struct FadeCase {
  std::string name;
  std::function<void(std::uint8_t)> fade;
};

// Hides the differing parameters of the four fades behind a step count, so that one test can drive
// them alike.
std::vector<FadeCase> AllFades() {
  return {
      {"FadeInScreen", [](std::uint8_t n) { FadeInScreen(n); }},
      {"FadeOutScreen", [](std::uint8_t n) { FadeOutScreen(n); }},
      {"FadeInPalette", [](std::uint8_t n) { FadeInPalette(n, SamplePalette()); }},
      {"CrossFadePalette", [](std::uint8_t n) { CrossFadePalette(n, Palette{}); }},
  };
}

TEST_F(PaletteEffects, EveryFadeMakesOnePassPerRefreshAndTreatsZeroStepsAsOne) {
  // FadeInScreen blacks the DAC once before its passes.
  for (const FadeCase& c : AllFades()) {
    std::array<std::vector<Pass>, 2> zeroAndOne;
    const std::size_t extra = c.name == "FadeInScreen" ? kEntries : 0;
    for (const std::uint8_t steps : {0, 1, 3, 50}) {
      SCOPED_TRACE(c.name + " with " + std::to_string(steps));
      // Both ends of the fade are shown, so n steps take n + 1 passes: 0 and 1 steps give 2, 50
      // steps give 51.
      const int passes = (steps == 0 ? 1 : steps) + 1;
      const Recording r = Record(LoadSample, [&] { c.fade(steps); });
      if (steps <= 1) zeroAndOne[steps] = Passes(r.writes);
      ASSERT_EQ(r.writes.size(), extra + kEntries * static_cast<std::size_t>(passes));
      // This holds for FadeInScreen too, so its opening blackout costs no refresh of its own.
      EXPECT_EQ(r.retraces, passes);
      // Each pass is written whole between two retraces, one retrace after the one before.
      const auto retracesBefore = [&](int pass, std::size_t entry) {
        // `extra` skips the blackout, so pass 0 is the first pass of the fade itself.
        return Vga::RetracesStartedBy(
            r.writes[extra + kEntries * static_cast<std::size_t>(pass) + entry].time);
      };
      for (int p = 0; p < passes; ++p) {
        // Equal counts at the first and last entry mean that no retrace began while the pass was
        // being written.
        EXPECT_EQ(retracesBefore(p, kEntries - 1), retracesBefore(p, 0)) << p;
        if (p > 0) {
          EXPECT_EQ(retracesBefore(p, 0), retracesBefore(p - 1, 0) + 1) << p;
        }
      }
    }
    EXPECT_EQ(zeroAndOne[0], zeroAndOne[1]) << c.name;
  }
}

TEST_F(PaletteEffects, FadeInScreenBlacksThenRisesToTheColoursItFound) {
  const Recording r = Record(LoadSample, [] { FadeInScreen(50); });
  const std::vector<Pass> passes = Passes(r.writes);
  // One blackout and the 51 passes for k = 0 to 50. It must stop the test on failure, because
  // passes[1 + k] below reaches index 51.
  ASSERT_EQ(passes.size(), 52u);
  EXPECT_EQ(passes[0], Pass{});
  for (int k = 0; k <= 50; ++k) EXPECT_EQ(passes[1 + k], Scaled(Sample, k, 50)) << k;
  // Entry 63 of the sample has blue 0 and entry 0 blue 63.
  const std::array<std::pair<int, std::uint8_t>, 4> worked = {
      {{1, 1}, {25, 31}, {49, 61}, {50, 63}}};
  // Blue 63 at step 49 is 3087 / 50 = 61, and the full 63 arrives only at step 50.
  for (const auto& [k, blue] : worked) EXPECT_EQ(passes[1 + k][0].blue, blue) << k;
  // The blackout overwrites the DAC, so ending on the old colours shows that they were read before
  // it.
  for (std::size_t i = 0; i < kEntries; ++i) EXPECT_EQ(Entry(i), Sample(i));
}

TEST_F(PaletteEffects, FadeInScreenShowsTheNewPictureOnlyOnceTheColoursAreBlack) {
  constexpr std::uint8_t kOld = 7;
  constexpr std::uint8_t kNew = 9;
  struct Sampled {
    Nanoseconds time;
    std::uint8_t shown;
  };
  std::vector<Sampled> samples;
  const Recording r = Record(
      [&] {
        LoadSample();
        // The two buffers hold different values, so a sample tells whether the back buffer has
        // been presented yet.
        FillBytes(DisplayMemory, kScreenBytes, kOld);
        FillBytes(BackBuffer, kScreenBytes, kNew);
        // Every 10 µs through the read, the blackout and the first passes.
        for (Nanoseconds t = 0; t < 40 * machine::kMillisecond; t += 10 * machine::kMicrosecond) {
          host.At(Now() + t, [&](machine::Machine& m) {
            // Takes the last byte of the screen, so a front-to-back copy that is still under way
            // counts as the old picture.
            samples.push_back({host.Now(), m.vga().Memory()[kScreenBytes - 1]});
          });
        }
      },
      [] { FadeInScreen(2); });
  // Guards the indexing below, which needs the blackout and at least one further pass.
  ASSERT_GE(r.writes.size(), 2 * kEntries);
  const Nanoseconds blackoutStart = r.writes.front().time;
  const Nanoseconds firstPass = r.writes[kEntries].time;
  int duringBlackout = 0;
  int duringPasses = 0;
  for (const Sampled& s : samples) {
    // Samples between the last blackout write and the first pass are left unjudged, since the
    // picture may change at any point there.
    if (s.time >= blackoutStart && s.time < r.writes[kEntries - 1].time) {
      EXPECT_EQ(s.shown, kOld) << s.time;
      ++duringBlackout;
    } else if (s.time >= firstPass && s.time <= r.writes.back().time) {
      EXPECT_EQ(s.shown, kNew) << s.time;
      ++duringPasses;
    }
  }
  // Shows that samples really fell in both windows; with none, the loop above would pass without
  // checking anything.
  EXPECT_GT(duringBlackout, 10);
  EXPECT_GT(duringPasses, 10);
}

TEST_F(PaletteEffects, FadeOutScreenWithOneStepWritesTheColoursThenBlackAndKeepsThePicture) {
  const Recording r = Record(
      [] {
        LoadSample();
        FillBytes(DisplayMemory, kScreenBytes, 5);
        FillBytes(BackBuffer, kScreenBytes, 6);
      },
      [] { FadeOutScreen(1); });
  const std::vector<Pass> passes = Passes(r.writes);
  ASSERT_EQ(passes.size(), 2u);
  // Scaling by 1 / 1 gives the sample unchanged.
  EXPECT_EQ(passes[0], Scaled(Sample, 1, 1));
  EXPECT_EQ(passes[1], Pass{});
  // The back buffer holds 6, so a 5 at both ends of the screen shows that the fade did not present
  // it.
  EXPECT_EQ(pc.vga().Memory()[0], 5);
  EXPECT_EQ(pc.vga().Memory()[kScreenBytes - 1], 5);
}

TEST_F(PaletteEffects, FadeOutScreenDescendsThroughTheScaledColours) {
  const Recording r = Record(LoadSample, [] { FadeOutScreen(4); });
  const std::vector<Pass> passes = Passes(r.writes);
  ASSERT_EQ(passes.size(), 5u);
  // The pass number runs against k: pass 0 is k = 4, pass 1 is k = 3, where blue 63 becomes 189 /
  // 4 = 47.
  for (int k = 4; k >= 0; --k)
    EXPECT_EQ(passes[static_cast<std::size_t>(4 - k)], Scaled(Sample, k, 4));
}

TEST_F(PaletteEffects, FadeInPaletteStartsBlackWithoutBlackingFirstOrPresenting) {
  const Recording r = Record(
      [] {
        FillBytes(DisplayMemory, kScreenBytes, 5);
        FillBytes(BackBuffer, kScreenBytes, 6);
        // The DAC starts at a flat 40, unlike the sample, so a fade that scaled the DAC's colours
        // instead of its argument would not match.
        for (int i = 0; i < 256; ++i) SetPaletteEntry(static_cast<std::uint8_t>(i), 40, 40, 40);
      },
      [] { FadeInPalette(3, SamplePalette()); });
  const std::vector<Pass> passes = Passes(r.writes);
  // Three steps make four passes; a blackout would have added a fifth.
  ASSERT_EQ(passes.size(), 4u);
  for (int k = 0; k <= 3; ++k) EXPECT_EQ(passes[static_cast<std::size_t>(k)], Scaled(Sample, k, 3));
  EXPECT_EQ(pc.vga().Memory()[0], 5);
}

TEST_F(PaletteEffects, CrossFadeBlendsEachComponentInIntegers) {
  struct Case {
    std::uint8_t current;
    std::uint8_t target;
    std::uint8_t steps;
    std::vector<std::uint8_t> written;
  };
  // Step k is (current × (steps - k) + target × k) / steps, rounded down once. From 63 to 1 in 3
  // steps, k = 1 gives (126 + 1) / 3 = 42, whereas 63 plus a truncated -62 / 3 would give 43.
  const std::vector<Case> cases = {
      {63, 0, 2, {63, 31, 0}},           {0, 63, 2, {0, 31, 63}}, {10, 10, 3, {10, 10, 10, 10}},
      {20, 40, 4, {20, 25, 30, 35, 40}}, {0, 63, 0, {0, 63}},     {63, 1, 3, {63, 42, 21, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.current) + " -> " + std::to_string(c.target));
    Palette target{};
    // Green stays 0 at both ends, so a blend that mixed up the components would show.
    target[5] = {c.target, 0, c.target};
    const Recording r = Record([&] { SetPaletteEntry(5, c.current, 0, c.current); },
                               [&] { CrossFadePalette(c.steps, target); });
    const std::vector<Pass> passes = Passes(r.writes);
    ASSERT_EQ(passes.size(), c.written.size());
    for (std::size_t k = 0; k < passes.size(); ++k) {
      EXPECT_EQ(passes[k][5], (Rgb6{c.written[k], 0, c.written[k]})) << k;
    }
  }
}

TEST_F(PaletteEffects, CrossFadeToTheSameColoursRewritesThemEveryPass) {
  const Recording r = Record(LoadSample, [] { CrossFadePalette(3, SamplePalette()); });
  const std::vector<Pass> passes = Passes(r.writes);
  ASSERT_EQ(passes.size(), 4u);
  // Blending a colour with itself loses nothing to rounding, and unchanged entries are still
  // written.
  for (const Pass& pass : passes) EXPECT_EQ(pass, Scaled(Sample, 1, 1));
}

TEST_F(PaletteEffects, RotateUpperPaletteWritesOnlyTheUpperHalfShiftedWithin128) {
  Palette palette;
  for (std::size_t j = 0; j < kEntries; ++j) {
    // Red and green together identify the source entry: 200 becomes {8, 3, 7}.
    palette[j] = {static_cast<std::uint8_t>(j % 64), static_cast<std::uint8_t>(j / 64), 7};
  }
  for (const std::uint8_t shift : {0, 1, 128, 129, 200, 255}) {
    SCOPED_TRACE(shift);
    const Recording r = Record([] {}, [&] { RotateUpperPalette(shift, palette); });
    ASSERT_EQ(r.writes.size(), 128u);
    for (std::size_t k = 0; k < 128; ++k) {
      // With shift 200, k = 0 goes to 128 + 200 % 128 = 200, and k = 56 wraps round to 128.
      const std::size_t dac = 128 + (shift + k) % 128;
      EXPECT_EQ(r.writes[k].index, dac);
      const PaletteEntry& source = palette[128 + k];
      EXPECT_EQ(Entry(dac), (Rgb6{source.red, source.green, source.blue})) << k;
    }
  }
  // A shift of 128 is a full turn of the upper half, so writing begins at 128 as it does with
  // shift 0.
  const Recording unrotated = Record([] {}, [&] { RotateUpperPalette(128, palette); });
  EXPECT_EQ(unrotated.writes.front().index, 128);
  const Recording by129 = Record([] {}, [&] { RotateUpperPalette(129, palette); });
  EXPECT_EQ(by129.writes.front().index, 129);  // palette entry 128
  EXPECT_EQ(by129.writes.back().index, 128);   // palette entry 255
}

TEST_F(PaletteEffects, UpperPaletteIndexFoldsIntoTheUpperHalf) {
  const std::array<std::pair<std::uint8_t, std::uint8_t>, 6> cases = {
      {{0, 128}, {1, 129}, {127, 255}, {128, 128}, {200, 200}, {255, 255}}};
  // The result is the value with its top bit set: 1 becomes 129, and 200, which has it already,
  // stays 200.
  for (const auto& [value, index] : cases) EXPECT_EQ(UpperPaletteIndex(value), index) << int{value};
}

TEST_F(PaletteEffects, MenuItemsOwnThreeEntriesEach) {
  struct Case {
    std::uint8_t item;
    std::array<std::uint8_t, 3> entries;
  };
  // Item 82 starts at 256 and item 85 at 265: the low byte of the entry number is written.
  const std::array<Case, 4> cases = {
      {{0, {10, 11, 12}}, {2, {16, 17, 18}}, {82, {0, 1, 2}}, {85, {9, 10, 11}}}};
  const std::array<Rgb6, 3> lightSet = {{{63, 55, 33}, {50, 45, 25}, {41, 36, 21}}};
  // The brightest dim colour equals the darkest light one, {41, 36, 21}.
  const std::array<Rgb6, 3> dimSet = {{{41, 36, 21}, {35, 30, 18}, {30, 25, 15}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.item});
    const Recording lit = Record([] {}, [&] { HighlightMenuItem(c.item); });
    const Recording dimmed = Record([] {}, [&] { DimMenuItem(c.item); });
    ASSERT_EQ(lit.writes.size(), 3u);
    ASSERT_EQ(dimmed.writes.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(lit.writes[k].index, c.entries[k]);
      EXPECT_EQ(lit.writes[k].colour, lightSet[k]);
      EXPECT_EQ(dimmed.writes[k].index, c.entries[k]);
      EXPECT_EQ(dimmed.writes[k].colour, dimSet[k]);
    }
  }
}

TEST_F(PaletteEffects, TintTurnsEveryEntryIntoBrownOfItsGreyLevel) {
  struct Case {
    Rgb6 before;
    Rgb6 after;
  };
  // Grey is the sum of the components divided by 3, and the result is {grey, grey / 2, grey / 4},
  // rounded down. {10, 20, 31} sums to 61, so grey is 20 and the brown is {20, 10, 5}; {1, 1, 0}
  // falls to 0.
  const std::array<Case, 5> cases = {{{{63, 63, 63}, {63, 31, 15}},
                                      {{10, 20, 31}, {20, 10, 5}},
                                      {{0, 0, 0}, {0, 0, 0}},
                                      {{1, 1, 0}, {0, 0, 0}},
                                      {{63, 0, 0}, {21, 10, 5}}}};
  const Recording r = Record(
      [&] {
        for (int i = 0; i < 256; ++i) {
          const Rgb6 c = cases[static_cast<std::size_t>(i) % cases.size()].before;
          SetPaletteEntry(static_cast<std::uint8_t>(i), c.red, c.green, c.blue);
        }
      },
      [] { TintPaletteBrown(); });
  // The tint does not wait for a refresh, and it finishes before the next retrace begins.
  EXPECT_EQ(r.retraces, 0);
  const std::vector<Pass> passes = Passes(r.writes);
  ASSERT_EQ(passes.size(), 1u);
  for (std::size_t i = 0; i < kEntries; ++i)
    EXPECT_EQ(passes[0][i], cases[i % cases.size()].after) << i;
}

TEST_F(PaletteEffects, PaletteFromBytesTakesRedGreenBluePerEntry) {
  std::array<std::uint8_t, kPaletteBytes> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i % 61);
  const Palette palette = PaletteFromBytes(bytes);
  EXPECT_EQ(palette[0], (PaletteEntry{0, 1, 2}));
  EXPECT_EQ(palette[1], (PaletteEntry{3, 4, 5}));
  // Entry 255 starts at byte 3 × 255 = 765, which holds 765 % 61 = 33.
  EXPECT_EQ(palette[255], (PaletteEntry{765 % 61, 766 % 61, 767 % 61}));
}

}  // namespace
}  // namespace tour
