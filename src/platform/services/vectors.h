// Interrupt vectors as the operating system offers them (used for 8 and 9 only).
#pragma once

#include <cstdint>

#include "platform/machine/pc.h"

namespace tour {

using machine::InterruptHandler;

inline InterruptHandler GetInterruptVector(std::uint8_t vector) {
  return machine::GetInterruptVector(vector);
}

inline void SetInterruptVector(std::uint8_t vector, InterruptHandler handler) {
  machine::SetInterruptVector(vector, handler);
}

}  // namespace tour
