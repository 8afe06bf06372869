// The input queries through which screens read keys and the stick, and the joystick
// calibration run at start-up.
#pragma once

namespace tour {

void CalibrateJoystick();

}  // namespace tour
