/*
 * Checks the heap calls and the ledger that counts live blocks, live bytes and the peak.
 * Allocation and release happen inside programs started with RunBare, because a bad request ends
 * the program with a fatal error whose number becomes the exit status. The ledger starts empty
 * with each program, and whatever is still live at the end is freed and moved to separate totals.
 * The heap limit outlasts a single program, so the fixture puts it back after each test.
 */
#include "platform/services/memory.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/services/run_time.h"
#include "support/headless_test.h"

namespace tour {
namespace {

class Memory : public testing::HeadlessTest {
 protected:
  void TearDown() override { SetHeapLimit(kDefaultHeapLimit); }
  // Gives an empty string when nothing was printed, so a missing message fails the comparison
  // instead of reading from an empty list.
  std::string LastLine() const { return ConsoleLines().empty() ? "" : ConsoleLines().back(); }
};

TEST_F(Memory, BlocksAreZeroFilledAndTheLedgerKeepsLiveBytesAndPeak) {
  const int status = RunBare([] {
    std::uint8_t* a = AllocateBlock(1000);
    std::uint8_t* b = AllocateBlock(64001);
    EXPECT_TRUE(std::all_of(b, b + 64001, [](std::uint8_t v) { return v == 0; }));
    // Dirties the block before its release, so that if the next allocation reuses this memory, the
    // zeros must come from a fresh fill.
    std::fill(a, a + 1000, 0xAA);
    ReleaseBlock(a, 1000);
    std::uint8_t* c = AllocateBlock(1000);
    EXPECT_TRUE(std::all_of(c, c + 1000, [](std::uint8_t v) { return v == 0; }));
    EXPECT_EQ(Ledger().liveBlocks, 2u);
    EXPECT_EQ(Ledger().liveBytes, 65001u);
    ReleaseBlock(c, 1000);
    ReleaseBlock(b, 64001);
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Ledger().blocksLeftAtEnd, 0u);
  EXPECT_EQ(Ledger().bytesLeftAtEnd, 0u);
  // The peak is 1000 + 64001. The first block was released before the third was allocated, so the
  // three never add up to 66001.
  EXPECT_EQ(Ledger().peakBytes, 65001u);
}

// One wrong release. Each case changes a single thing: the size, the address or the number of
// releases.
struct BadRelease {
  const char* name;
  std::size_t sizeGiven;  // the block is 100 bytes
  bool unknownBlock;
  bool releasedBefore;
};

class MemoryBadRelease : public Memory, public ::testing::WithParamInterface<BadRelease> {};

TEST_P(MemoryBadRelease, IsFatal204) {
  const BadRelease c = GetParam();
  bool survived = false;
  const int status = RunBare([&] {
    std::uint8_t* block = AllocateBlock(100);
    if (c.releasedBefore) ReleaseBlock(block, 100);
    // An address one byte into the block lies in allocated memory, but it is not the start of a
    // block and is refused.
    ReleaseBlock(c.unknownBlock ? block + 1 : block, c.sizeGiven);
    survived = true;
  });
  EXPECT_EQ(status, 204);
  EXPECT_FALSE(survived);
  EXPECT_EQ(LastLine(), "Runtime error 204 at ReleaseBlock.");
}

// The last argument names each test after its case; such names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, MemoryBadRelease,
                         ::testing::Values(BadRelease{"WrongSizeBelow", 99, false, false},
                                           BadRelease{"WrongSizeAbove", 101, false, false},
                                           BadRelease{"NotABlockStart", 100, true, false},
                                           BadRelease{"ReleasedTwice", 100, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Memory, NullBlockReleaseIsFatal204) {
  // A null block is an error even with size 0, unlike free or delete, which accept null.
  EXPECT_EQ(RunBare([] { ReleaseBlock(nullptr, 0); }), 204);
}

TEST_F(Memory, RequestOverTheLimitIsFatal203AndAnExactFitIsNot) {
  SetHeapLimit(1000);
  std::size_t reached = 0;
  const int status = RunBare([&] {
    AllocateBlock(600);
    AllocateBlock(400);  // exactly the rest
    // Read inside the program, because the live count is back at zero once the run has ended.
    reached = Ledger().liveBytes;
    AllocateBlock(1);
  });
  EXPECT_EQ(reached, 1000u);
  EXPECT_EQ(status, 203);
  EXPECT_EQ(LastLine(), "Runtime error 203 at AllocateBlock.");
}

TEST_F(Memory, DefaultLimitIsTheFourHundredThousandBytesTheProgramAsksFor) {
  EXPECT_EQ(RunBare([] { AllocateBlock(kDefaultHeapLimit); }), 0);
  EXPECT_EQ(RunBare([] { AllocateBlock(kDefaultHeapLimit + 1); }), 203);
}

// A limit lowered below what is already live leaves no room at all, rather than wrapping
// round to room without end.
TEST_F(Memory, LimitLoweredBelowLiveBytesRefusesTheNextRequest) {
  const int status = RunBare([] {
    AllocateBlock(5000);
    SetHeapLimit(1000);
    // 5000 bytes are live under a limit of 1000, so even a single byte is refused.
    AllocateBlock(1);
  });
  EXPECT_EQ(status, 203);
}

// Blocks the program leaves behind, at a normal or a fatal end, are freed after its exit
// chain, as the system frees an ended program's memory, and the ledger tells how many.
TEST_F(Memory, BlocksLeftAtTheEndAreFreedAndCounted) {
  for (const int code : {0, 2}) {
    std::size_t liveInExitChain = 0;
    // The exit chain function captures nothing, so it reaches the local counter through this
    // static pointer. The pointer is set again on each pass, as the counter is a new variable
    // every time.
    static std::size_t* seen = nullptr;
    seen = &liveInExitChain;
    const int status = RunBare([code] {
      AllocateBlock(300);
      // Released at once, so it is not among the leftovers: two blocks remain, of 300 + 7 = 307
      // bytes.
      ReleaseBlock(AllocateBlock(50), 50);
      AllocateBlock(7);
      ExitChain = [] { *seen = Ledger().liveBlocks; };
      if (code != 0) FatalError(static_cast<std::uint16_t>(code), "Somewhere");
    });
    EXPECT_EQ(status, code);
    EXPECT_EQ(liveInExitChain, 2u) << "still live while the exit chain runs";
    EXPECT_EQ(Ledger().liveBlocks, 0u);
    EXPECT_EQ(Ledger().liveBytes, 0u);
    EXPECT_EQ(Ledger().blocksLeftAtEnd, 2u);
    EXPECT_EQ(Ledger().bytesLeftAtEnd, 307u);
  }
}

TEST_F(Memory, EachProgramStartsWithAnEmptyLedger) {
  RunBare([] { AllocateBlock(300); });
  EXPECT_EQ(Ledger().blocksLeftAtEnd, 1u) << "a leak shows after the run";
  // Even an empty program resets the totals and the peak that the run before it left.
  RunBare([] {});
  EXPECT_EQ(Ledger().blocksLeftAtEnd, 0u);
  EXPECT_EQ(Ledger().peakBytes, 0u);
}

}  // namespace
}  // namespace tour
