// The program's entry: the modules come up in a fixed order, the banner and the two speeds
// are printed, the stick is calibrated, the screen sequence runs in mode 13h, and the
// display and the timer are put back before the farewell line. The hooks the modules
// installed are undone through the ExitChain at every end.
#pragma once

#include <cstdint>

namespace tour {

// Runs the whole program on the attached machine; returns its exit status.
int RunTour(std::uint8_t walkingSpeed);

// The start-up steps alone, in their order (for tools and tests that run part of the
// program inside RunProgram).
void StartUpSteps();

}  // namespace tour
