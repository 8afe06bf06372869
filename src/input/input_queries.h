// The input queries through which menus and screens read the keyboard and stick A, and the
// console dialogue that calibrates the stick at start-up. Every query starts with a fresh
// stick read. The four gated queries share a repeat gate: a held key or stick direction
// fires once, then again every 4 slow ticks, while a different one fires at once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tour {

// Stick bounds: StickA.X below JoyMinX is left, above JoyMaxX right; the same for Y with
// up and down, while the stick answers; a stick that did not answer the last read is never
// beyond a bound. Only CalibrateJoystick sets them.
extern std::uint16_t JoyMinX;
extern std::uint16_t JoyMaxX;
extern std::uint16_t JoyMinY;
extern std::uint16_t JoyMaxY;

// The scan code of the last gated query that fired (1, 28, 72 or 80). Menus set it to
// kRepeatGateOpen whenever InputActive is false, so the next press fires at once.
extern std::uint8_t RepeatKey;
inline constexpr std::uint8_t kRepeatGateOpen = 255;
// The gate's countdown: SlowCountdown slot 3, set to this many slow ticks when a query fires.
inline constexpr std::size_t kRepeatGateSlot = 3;
inline constexpr std::uint16_t kRepeatSlowTicks = 4;

// Any key, or any of stick A's buttons.
bool KeyOrButtonDown();
// Any key, any button, or stick A beyond a bound.
bool InputActive();
// Gated: Esc or button 4.
bool CancelPressed();
// Gated: Enter or button 1.
bool ConfirmPressed();
// Gated: the Up arrow or StickA.Y below JoyMinY.
bool UpPressed();
// Gated: the Down arrow or StickA.Y above JoyMaxY.
bool DownPressed();

// Waits until InputActive.
void WaitForInput();

// Until no key and no stick button is down.
void WaitForRelease();
// One fresh press of any key or button: a release first, then a press and its release.
void WaitForPressAndRelease();

// Start-up, in text mode: finds the sticks and, when stick A answers, asks for its two
// extremes on the console (Esc skips a step). Without stick A it prints nothing and leaves
// the bounds of a skipped calibration, 1 to 1000 on both axes.
void CalibrateJoystick();

}  // namespace tour
