#include "platform/services/memory.h"

#include <map>
#include <memory>
#include <new>

#include "platform/services/run_time.h"

namespace tour {

namespace {

struct Block {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::size_t size;
};

// The ledger's entries go back to a free list of their own rather than to the heap: a walk
// takes and gives back hundreds of blocks, and each entry would otherwise cost a heap call
// both ways.
template <typename T>
class RecycledEntries {
 public:
  using value_type = T;
  RecycledEntries() = default;
  template <typename U>
  RecycledEntries(const RecycledEntries<U>& /*other*/) {}

  T* allocate(std::size_t n) {
    if (n != 1 || spare == nullptr) return static_cast<T*>(::operator new(n * sizeof(T)));
    Spare* entry = spare;
    spare = entry->next;
    entry->~Spare();
    return reinterpret_cast<T*>(entry);
  }
  void deallocate(T* entry, std::size_t n) {
    if (n != 1) {
      ::operator delete(entry);
      return;
    }
    spare = new (entry) Spare{spare};
  }
  friend bool operator==(const RecycledEntries&, const RecycledEntries&) { return true; }

 private:
  struct Spare {
    Spare* next;
  };
  static_assert(sizeof(T) >= sizeof(Spare) && alignof(T) >= alignof(Spare));
  static inline Spare* spare = nullptr;
};

using LedgerEntries =
    std::map<const void*, Block, std::less<>, RecycledEntries<std::pair<const void* const, Block>>>;

struct Heap {
  LedgerEntries blocks;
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
  std::uint8_t* address = nullptr;
  // The system itself may have no room left, whatever the limit; that is the same fatal end,
  // through the exit chain, and nothing of the block is kept.
  try {
    // One byte at least, so every block has an address of its own.
    auto bytes = std::make_unique<std::uint8_t[]>(n == 0 ? 1 : n);
    address = bytes.get();
    heap.blocks.emplace(address, Block{std::move(bytes), n});
  } catch (const std::bad_alloc&) {
    FatalError(kOutOfMemory, "AllocateBlock");
  }
  heap.liveBytes += n;
  if (heap.liveBytes > heap.peakBytes) heap.peakBytes = heap.liveBytes;
  return address;
}

void ReleaseBlock(const void* block, std::size_t n) {
  Heap& heap = TheHeap();
  const auto found = heap.blocks.find(block);
  if (found == heap.blocks.end() || found->second.size != n) {
    FatalError(kInvalidRelease, "ReleaseBlock");
  }
  heap.blocks.erase(found);
  heap.liveBytes -= n;
}

BlockLedger Ledger() {
  const Heap& heap = TheHeap();
  return BlockLedger{heap.blocks.size(), heap.liveBytes, heap.peakBytes, heap.blocksLeftAtEnd,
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
  heap.blocksLeftAtEnd = heap.blocks.size();
  heap.bytesLeftAtEnd = heap.liveBytes;
  heap.blocks.clear();
  heap.liveBytes = 0;
}

void SetHeapLimit(std::size_t bytes) {
  TheHeap().limit = bytes;
}

}  // namespace tour
