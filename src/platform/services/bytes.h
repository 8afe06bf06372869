// Copy and fill of byte blocks; copied blocks never overlap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tour {

inline void CopyBytes(const void* from, void* to, std::size_t n) {
  std::memcpy(to, from, n);
}
inline void FillBytes(void* to, std::size_t n, std::uint8_t value) {
  std::memset(to, value, n);
}

// Sixteen bytes as one value, so that a copy through it is one load and one store.
typedef std::uint8_t Bytes16 __attribute__((vector_size(16)));

// A short row of a picture, copied as whole words: each a plain load and store, where a copy
// of a length over eight bytes is a library call (and, under the sanitizers, a slow one that
// checks every byte of both ranges).
template <std::size_t N>
inline void CopyShortRow(const std::uint8_t* from, std::uint8_t* to) {
  static_assert(N <= 64, "a long row is a block: CopyBytes");
  std::size_t i = 0;
  for (; i + 16 <= N; i += 16) {
    Bytes16 word;
    std::memcpy(&word, from + i, 16);
    std::memcpy(to + i, &word, 16);
  }
  if constexpr (N % 16 >= 8) {
    std::memcpy(to + i, from + i, 8);
    i += 8;
  }
  if constexpr (N % 8 >= 4) {
    std::memcpy(to + i, from + i, 4);
    i += 4;
  }
  if constexpr (N % 4 >= 2) {
    std::memcpy(to + i, from + i, 2);
    i += 2;
  }
  if constexpr (N % 2 == 1) to[i] = from[i];
}

}  // namespace tour
