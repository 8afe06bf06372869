// The order of the screens between the switch to mode 13h and the return to text mode.
#pragma once

namespace tour {

void RunFrontEnd();

}  // namespace tour
