#include "platform/machine/pit.h"

namespace machine {

void Pit::WriteControl(std::uint8_t value) {
  if ((value >> 6) != 0) return;  // channels 1 and 2 are not wired to anything we model
  access_ = static_cast<Access>((value >> 4) & 3);
  expectHigh_ = false;
}

void Pit::WriteData(std::uint8_t value, Nanoseconds now) {
  switch (access_) {
    case Access::Latch:
      return;
    case Access::LowOnly:
      Load(value, now);
      return;
    case Access::HighOnly:
      Load(static_cast<std::uint32_t>(value) << 8, now);
      return;
    case Access::LowThenHigh:
      if (!expectHigh_) {
        low_ = value;
        expectHigh_ = true;
        return;
      }
      expectHigh_ = false;
      Load(static_cast<std::uint32_t>(value) << 8 | low_, now);
      return;
  }
}

// Writing the count restarts the counter: the first tick comes one full period later.
void Pit::Load(std::uint32_t value, Nanoseconds now) {
  divisor_ = value == 0 ? kFirmwareDivisor : value;
  epoch_ = now;
  ticksTaken_ = 0;
}

Nanoseconds Pit::TickTime(std::int64_t tick) const {
  return epoch_ + MulDiv(tick * divisor_, kSecond, kInputHz);
}

std::int64_t Pit::TakeTicks(Nanoseconds now) {
  if (now < NextTick()) return 0;
  // The estimate can be one off either way through the rounding of TickTime.
  std::int64_t due = MulDiv(now - epoch_, kInputHz, static_cast<std::int64_t>(divisor_) * kSecond);
  while (TickTime(due + 1) <= now) ++due;
  while (due > ticksTaken_ && TickTime(due) > now) --due;
  const std::int64_t taken = due - ticksTaken_;
  ticksTaken_ = due;
  return taken;
}

}  // namespace machine
