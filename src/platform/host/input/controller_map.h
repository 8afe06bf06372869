// A game controller as a stick of the game port: the left stick and the D-pad give the axis
// counts (centre 550, full deflection 0 and 1100, wider than a calibrated stick's 1-1000 so
// every calibration leaves full deflection usable), and its buttons give the button lines.
// As stick A, four buttons give all four lines, stick B's two among them, as the program
// reads them; as stick B, A and Y or Start are stick B's own two buttons, lines 3 and 4.
#pragma once

#include <array>
#include <cstdint>

#include "platform/machine/game_port.h"

namespace hostinput {

struct ControllerState {
  std::int16_t leftX = 0;  // SDL's range: -32768 (left, up) to 32767 (right, down)
  std::int16_t leftY = 0;
  bool dpadUp = false;
  bool dpadDown = false;
  bool dpadLeft = false;
  bool dpadRight = false;
  bool a = false;
  bool b = false;
  bool x = false;
  bool y = false;
  bool start = false;
};

struct StickPort {
  std::uint16_t x = 550;
  std::uint16_t y = 550;
  std::array<bool, 4> lines{};  // button lines 1-4
  friend bool operator==(const StickPort&, const StickPort&) = default;
};

// A resting stick wanders a little around its centre; inside this it reads as centred.
inline constexpr int kStickDeadZone = 8000;

StickPort MapController(const ControllerState& state, machine::Stick stick = machine::Stick::A);

}  // namespace hostinput
