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

}  // namespace tour
