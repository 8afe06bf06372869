// The 8259 interrupt controller, as far as the program uses it: request lines 0 (timer) and
// 1 (keyboard), one pending request per line, fully nested priority, non-specific EOI at 20h.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/machine/ports.h"

namespace machine {

class Pic {
 public:
  static constexpr std::uint16_t kCommandPort = kPicCommandPort;
  static constexpr int kLines = 8;

  void Request(int line);
  // The line the processor would be interrupted by now, if any: the highest-priority
  // request whose priority is above every line in service.
  std::optional<int> Deliverable() const;
  // The processor takes the interrupt: the request becomes "in service".
  void Acknowledge(int line);
  void WriteCommand(std::uint8_t value);

  bool AnyRequested() const { return requests_ != 0; }
  bool Requested(int line) const { return (requests_ >> line) & 1; }
  bool InService(int line) const { return (inService_ >> line) & 1; }

 private:
  std::uint8_t requests_ = 0;
  std::uint8_t inService_ = 0;
};

}  // namespace machine
