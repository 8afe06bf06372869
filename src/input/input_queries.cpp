#include "input/input_queries.h"

#include <string_view>

#include "input/joystick.h"
#include "input/keyboard.h"
#include "platform/machine/pc.h"
#include "platform/services/console.h"
#include "platform/services/files.h"
#include "timing/timer.h"

namespace tour {

std::uint16_t JoyMinX = 0;
std::uint16_t JoyMaxX = 0;
std::uint16_t JoyMinY = 0;
std::uint16_t JoyMaxY = 0;
std::uint8_t RepeatKey = 0;

namespace {

constexpr std::uint16_t kSkippedMin = 1;
constexpr std::uint16_t kSkippedMax = 1000;
// A calibrated bound lies this many counts inside the extreme the player showed.
constexpr int kDeadZoneMargin = 50;
constexpr std::string_view kCalibrationStep = "CalibrateJoystick";

bool AnyButton() {
  for (const std::uint8_t held : StickA.Button) {
    if (held != 0) return true;
  }
  return false;
}

bool ButtonHeld(std::size_t button) {
  return StickA.Button[button - 1] != 0;
}

// A stick that did not answer the last read has counts that mean nothing (the poll limit
// when it was pulled out, a single read after that), so it never counts as pushed.
bool StickAnswered() {
  return StickA.Present != 0;
}
bool StickUp() {
  return StickAnswered() && StickA.Y < JoyMinY;
}
bool StickDown() {
  return StickAnswered() && StickA.Y > JoyMaxY;
}
bool StickOffCentre() {
  return StickUp() || StickDown() ||
         (StickAnswered() && (StickA.X < JoyMinX || StickA.X > JoyMaxX));
}

// The condition is looked at only once the gate is open for `code`.
template <typename Condition>
bool GatedQuery(std::uint8_t code, Condition condition) {
  ReadJoystick();
  if (RepeatKey == code && SlowCountdown[kRepeatGateSlot] != 0) return false;
  if (!condition()) return false;
  RepeatKey = code;
  SlowCountdown[kRepeatGateSlot] = kRepeatSlowTicks;
  return true;
}

void Write(std::string_view text) {
  ConsoleWrite(text);
  CheckIo(kCalibrationStep);
}

void WriteLine(std::string_view text) {
  Write(text);
  ConsoleEndLine();
  CheckIo(kCalibrationStep);
}

void WriteBounds(std::uint16_t x, std::uint16_t y) {
  ConsoleWriteNumber(x);
  CheckIo(kCalibrationStep);
  Write(" ");
  ConsoleWriteNumber(y);
  CheckIo(kCalibrationStep);
  ConsoleEndLine();
  CheckIo(kCalibrationStep);
}

bool EscHeld() {
  return KeyDown[kScanEsc] != 0;
}

void ReadStickUntilButtonOrEsc(std::size_t button) {
  while (!ButtonHeld(button) && !EscHeld()) {
    machine::Halt();
    ReadJoystick();
  }
}

void ReadStickWhileButtonHeld(std::size_t button) {
  while (ButtonHeld(button)) {
    machine::Halt();
    ReadJoystick();
  }
}

// Waits for `button` (or Esc, which skips the step) and takes the stick's corner, moved
// `margin` counts towards the centre, as the bounds; the value line follows the ">" prompt.
// The unsigned 16-bit arithmetic is the bounds' own: a corner shown closer than the margin
// to the end of its axis wraps round.
void TakeCorner(std::size_t button, int margin, std::uint16_t skipped, std::uint16_t& x,
                std::uint16_t& y) {
  ReadStickUntilButtonOrEsc(button);
  Write(">");
  if (EscHeld()) {
    x = skipped;
    y = skipped;
  } else {
    x = static_cast<std::uint16_t>(StickA.X + margin);
    y = static_cast<std::uint16_t>(StickA.Y + margin);
  }
  WriteBounds(x, y);
  ReadStickWhileButtonHeld(button);
}

}  // namespace

bool KeyOrButtonDown() {
  ReadJoystick();
  return AnyKeyDown != 0 || AnyButton();
}

bool InputActive() {
  ReadJoystick();
  return AnyKeyDown != 0 || AnyButton() || StickOffCentre();
}

bool CancelPressed() {
  return GatedQuery(kScanEsc, [] { return KeyDown[kScanEsc] != 0 || ButtonHeld(4); });
}

bool ConfirmPressed() {
  return GatedQuery(kScanEnter, [] { return KeyDown[kScanEnter] != 0 || ButtonHeld(1); });
}

bool UpPressed() {
  return GatedQuery(kScanUp, [] { return KeyDown[kScanUp] != 0 || StickUp(); });
}

bool DownPressed() {
  return GatedQuery(kScanDown, [] { return KeyDown[kScanDown] != 0 || StickDown(); });
}

void WaitForInput() {
  ReadJoystick();
  while (!InputActive()) machine::Halt();
}

void WaitForRelease() {
  while (KeyOrButtonDown()) machine::Halt();
}

void WaitForPressAndRelease() {
  WaitForRelease();
  while (!KeyOrButtonDown()) machine::Halt();
  WaitForRelease();
}

void CalibrateJoystick() {
  DetectJoystick();
  if (StickA.Present == 0) {
    JoyMinX = kSkippedMin;
    JoyMinY = kSkippedMin;
    JoyMaxX = kSkippedMax;
    JoyMaxY = kSkippedMax;
    return;
  }
  WriteLine("Press [ESC] Key to skip joystick calibration.");
  WriteLine("");
  WriteLine("Press Button 1 (A) while holding joystick UP and LEFT");
  TakeCorner(1, kDeadZoneMargin, kSkippedMin, JoyMinX, JoyMinY);
  WriteLine("Press Button 2 (B) while holding joystick DOWN and RIGHT");
  TakeCorner(2, -kDeadZoneMargin, kSkippedMax, JoyMaxX, JoyMaxY);
  // Esc must be let go here, or the first screen would take it as a cancel.
  while (EscHeld()) machine::Halt();
}

}  // namespace tour
