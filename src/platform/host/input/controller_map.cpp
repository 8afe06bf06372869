#include "platform/host/input/controller_map.h"

#include <algorithm>

namespace hostinput {

namespace {

using machine::GamePort;

constexpr int kAxisReach = 32767;

std::uint16_t AxisCount(std::int16_t axis, bool towardsLow, bool towardsHigh) {
  if (towardsLow != towardsHigh) return towardsLow ? 0 : GamePort::kFullDeflection;
  if (axis > -kStickDeadZone && axis < kStickDeadZone) return GamePort::kCentre;
  const int count = GamePort::kCentre + axis * GamePort::kCentre / kAxisReach;
  return static_cast<std::uint16_t>(std::clamp<int>(count, 0, GamePort::kFullDeflection));
}

}  // namespace

StickPort MapController(const ControllerState& s, machine::Stick stick) {
  StickPort port;
  port.x = AxisCount(s.leftX, s.dpadLeft, s.dpadRight);
  port.y = AxisCount(s.leftY, s.dpadUp, s.dpadDown);
  if (stick == machine::Stick::A) {
    port.lines = {s.a, s.y || s.start, s.x, s.b};
  } else {
    port.lines = {false, false, s.a, s.y || s.start};
  }
  return port;
}

}  // namespace hostinput
