// A game controller as the game port's stick A: the left stick and the D-pad give the axis
// counts (centre 550, full deflection 0 and 1100, wider than a calibrated stick's 1-1000 so
// every calibration leaves full deflection usable), and four buttons give the button lines.
#pragma once

#include <array>
#include <cstdint>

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

StickPort MapController(const ControllerState& state);

}  // namespace hostinput
