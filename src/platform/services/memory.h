// Memory blocks. Every block is released by its owner with the size it was allocated with;
// the ledger of live blocks proves it. A request never returns empty: beyond the heap the
// program asked for when it was loaded, or beyond what the system can give, it is fatal error
// 203; a release that does not match a live block is fatal error 204.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tour {

inline constexpr std::size_t kDefaultHeapLimit = 400000;
inline constexpr std::uint16_t kOutOfMemory = 203;
inline constexpr std::uint16_t kInvalidRelease = 204;

// A block of n bytes, all 0.
std::uint8_t* AllocateBlock(std::size_t n);
void ReleaseBlock(const void* block, std::size_t n);

struct BlockLedger {
  std::size_t liveBlocks;
  std::size_t liveBytes;
  std::size_t peakBytes;
  // What the last program's end found still live and released itself, as the system frees
  // a program's memory: 0 when the program released every block of its own.
  std::size_t blocksLeftAtEnd;
  std::size_t bytesLeftAtEnd;
};
BlockLedger Ledger();

// Frees whatever is still live and starts an empty ledger (at every program start).
void ResetBlockLedger();
// Frees whatever is still live and records it as left at the end (after the exit chain).
void ReleaseBlocksLeftAtEnd();
void SetHeapLimit(std::size_t bytes);

}  // namespace tour
