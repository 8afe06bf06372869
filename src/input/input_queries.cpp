#include "input/input_queries.h"

namespace tour {

// Stand-in until the joystick exists: with no stick there is nothing to calibrate.
void CalibrateJoystick() {}

}  // namespace tour
