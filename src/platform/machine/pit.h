// Channel 0 of the 8253/8254 interval timer, driving IRQ0. Only what the program uses:
// control word at 43h, divisor low then high byte at 40h. Ticks fall at exact multiples of
// divisor / 1193182 s from the moment the divisor was loaded.
#pragma once

#include <cstdint>

#include "platform/machine/clock.h"
#include "platform/machine/ports.h"

namespace machine {

class Pit {
 public:
  static constexpr std::uint16_t kDataPort = kPitChannel0Port;
  static constexpr std::uint16_t kControlPort = kPitControlPort;
  static constexpr std::int64_t kInputHz = 1193182;
  static constexpr std::uint32_t kFirmwareDivisor = 65536;  // written as 0

  void WriteControl(std::uint8_t value);
  void WriteData(std::uint8_t value, Nanoseconds now);

  // How many ticks fell due up to `now`; each is counted once.
  std::int64_t TakeTicks(Nanoseconds now);
  Nanoseconds NextTick() const { return TickTime(ticksTaken_ + 1); }
  std::uint32_t Divisor() const { return divisor_; }

 private:
  enum class Access : std::uint8_t { Latch, LowOnly, HighOnly, LowThenHigh };

  Nanoseconds TickTime(std::int64_t tick) const;
  void Load(std::uint32_t value, Nanoseconds now);

  std::uint32_t divisor_ = kFirmwareDivisor;
  Nanoseconds epoch_ = 0;
  std::int64_t ticksTaken_ = 0;
  Access access_ = Access::LowThenHigh;
  bool expectHigh_ = false;
  std::uint8_t low_ = 0;
};

}  // namespace machine
