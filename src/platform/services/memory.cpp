#include "platform/services/memory.h"

#include <map>
#include <memory>

#include "platform/services/run_time.h"

namespace tour {

namespace {

struct Heap {
  std::map<const void*, std::unique_ptr<std::uint8_t[]>> blocks;
  std::map<const void*, std::size_t> sizes;
  std::size_t liveBytes = 0;
  std::size_t peakBytes = 0;
  std::size_t blocksLeftAtEnd = 0;
  std::size_t bytesLeftAtEnd = 0;
  std::size_t limit = kDefaultHeapLimit;
};

Heap& TheHeap() {
  static Heap heap;
  return heap;
}

}  // namespace

std::uint8_t* AllocateBlock(std::size_t n) {
  Heap& heap = TheHeap();
  // Written so that a limit lowered below what is live cannot wrap round to endless room.
  if (n > heap.limit || heap.liveBytes > heap.limit - n) FatalError(kOutOfMemory, "AllocateBlock");
  // One byte at least, so every block has an address of its own.
  auto block = std::make_unique<std::uint8_t[]>(n == 0 ? 1 : n);
  std::uint8_t* address = block.get();
  heap.blocks.emplace(address, std::move(block));
  heap.sizes.emplace(address, n);
  heap.liveBytes += n;
  if (heap.liveBytes > heap.peakBytes) heap.peakBytes = heap.liveBytes;
  return address;
}

void ReleaseBlock(const void* block, std::size_t n) {
  Heap& heap = TheHeap();
  const auto size = heap.sizes.find(block);
  if (size == heap.sizes.end() || size->second != n) FatalError(kInvalidRelease, "ReleaseBlock");
  heap.sizes.erase(size);
  heap.blocks.erase(block);
  heap.liveBytes -= n;
}

BlockLedger Ledger() {
  const Heap& heap = TheHeap();
  return BlockLedger{heap.sizes.size(), heap.liveBytes, heap.peakBytes, heap.blocksLeftAtEnd,
                     heap.bytesLeftAtEnd};
}

void ResetBlockLedger() {
  Heap& heap = TheHeap();
  const std::size_t limit = heap.limit;
  heap = Heap{};
  heap.limit = limit;
}

void ReleaseBlocksLeftAtEnd() {
  Heap& heap = TheHeap();
  heap.blocksLeftAtEnd = heap.sizes.size();
  heap.bytesLeftAtEnd = heap.liveBytes;
  heap.blocks.clear();
  heap.sizes.clear();
  heap.liveBytes = 0;
}

void SetHeapLimit(std::size_t bytes) {
  TheHeap().limit = bytes;
}

}  // namespace tour
