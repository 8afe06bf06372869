#include "platform/host/input/controller_map.h"

#include <algorithm>

#include "platform/machine/game_port.h"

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

StickPort MapController(const ControllerState& s) {
  StickPort port;
  port.x = AxisCount(s.leftX, s.dpadLeft, s.dpadRight);
  port.y = AxisCount(s.leftY, s.dpadUp, s.dpadDown);
  port.lines = {s.a, s.y || s.start, s.x, s.b};
  return port;
}

}  // namespace hostinput
