// The timer: channel 0 of the interval timer drives two banks of countdowns at a rate the
// program chooses, while the firmware's own handler still gets about 18.2 calls a second so
// that its time of day keeps running. Every timed wait sets a countdown and polls it.
#pragma once

#include <array>
#include <cstdint>

namespace tour {

inline constexpr std::size_t kCountdownSlots = 6;
inline constexpr std::uint16_t kFirmwareTimerRate = 18;
inline constexpr std::uint16_t kFastTimerRate = 1024;

using Countdowns = std::array<std::uint16_t, kCountdownSlots>;

// Decremented on every tick while above 0.
extern Countdowns TickCountdown;
// Decremented on every slow tick (about 18.2 a second) while above 0.
extern Countdowns SlowCountdown;
extern std::uint16_t CurrentTimerRate;
extern std::uint16_t SlowDivider;
extern std::uint16_t DividerCount;
extern void (*TickHook)();
extern void (*SlowTickHook)();

// Start-up: hooks emptied, handler installed, RestoreTimer registered as an exit action.
void StartTimer();
void InstallTimer();
// Rates other than 18 must be at least 19.
void SetTimerRate(std::uint16_t rate);
void RestoreTimer();
void TimerInterrupt();

}  // namespace tour
