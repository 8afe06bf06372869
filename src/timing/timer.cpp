#include "timing/timer.h"

#include "platform/machine/pc.h"
#include "platform/machine/ports.h"
#include "platform/services/vectors.h"
#include "timing/exit_list.h"

namespace tour {

Countdowns TickCountdown{};
Countdowns SlowCountdown{};
std::uint16_t CurrentTimerRate = 0;
std::uint16_t SlowDivider = 0;
std::uint16_t DividerCount = 0;
void (*TickHook)() = nullptr;
void (*SlowTickHook)() = nullptr;

namespace {

using machine::kEndOfInterrupt;
using machine::kPicCommandPort;
using machine::kPitChannel0Port;
using machine::kPitControlPort;

constexpr std::uint8_t kTimerVector = 8;
// Channel 0, low byte then high byte, mode 3 (square wave), binary count.
constexpr std::uint8_t kChannel0SquareWave = 0x36;
constexpr std::uint32_t kTimerClock = 1193180;
constexpr std::uint16_t kSlowTicksPerSecond = 18;

InterruptHandler SavedTimerVector = nullptr;

void EmptyHook() {}

void CountDown(Countdowns& countdowns) {
  for (std::uint16_t& slot : countdowns) {
    if (slot > 0) --slot;
  }
}

}  // namespace

void InstallTimer() {
  TickCountdown.fill(0);
  SlowCountdown.fill(0);
  CurrentTimerRate = 0;
  SlowDivider = 0;
  DividerCount = 0;
  SavedTimerVector = GetInterruptVector(kTimerVector);
  SetInterruptVector(kTimerVector, TimerInterrupt);
}

void StartTimer() {
  TickHook = EmptyHook;
  SlowTickHook = EmptyHook;
  InstallTimer();
  AddExitAction(RestoreTimer);
}

void SetTimerRate(std::uint16_t rate) {
  if (rate == CurrentTimerRate) return;
  CurrentTimerRate = rate;
  machine::DisableInterrupts();
  SlowDivider = rate / kSlowTicksPerSecond;
  DividerCount = 0;
  // 0 makes the chip count 65536: the firmware's own 18.2 ticks a second. A rate of 0 has
  // no divisor; it gets the chip's slowest count rather than a division by zero.
  const std::uint16_t divisor =
      rate == kFirmwareTimerRate || rate == 0 ? 0 : static_cast<std::uint16_t>(kTimerClock / rate);
  machine::Out8(kPitControlPort, kChannel0SquareWave);
  machine::Out8(kPitChannel0Port, static_cast<std::uint8_t>(divisor & 0xFF));
  machine::Out8(kPitChannel0Port, static_cast<std::uint8_t>(divisor >> 8));
  machine::EnableInterrupts();
}

void RestoreTimer() {
  SetTimerRate(kFirmwareTimerRate);
  SetInterruptVector(kTimerVector, SavedTimerVector);
}

void TimerInterrupt() {
  machine::EnableInterrupts();  // the keyboard may be served inside this handler
  if (DividerCount > 0) --DividerCount;
  CountDown(TickCountdown);
  TickHook();
  if (DividerCount != 0) {
    // The firmware does not see this tick, so the acknowledgement is ours.
    machine::Out8(kPicCommandPort, kEndOfInterrupt);
    return;
  }
  DividerCount = SlowDivider;
  CountDown(SlowCountdown);
  SlowTickHook();
  machine::CallInterruptHandler(SavedTimerVector);
}

}  // namespace tour
