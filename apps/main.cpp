// tourdemo and tourslow: the program in an SDL2 window. The two are built from this one file
// and differ only in the walking speed they are compiled with.
#include <cstdint>

#include "game/start_up.h"
#include "platform/host/sdl/window.h"

#ifndef TOUR_WALKING_SPEED
#error "TOUR_WALKING_SPEED must be defined (2 for tourdemo, 1 for tourslow)"
#endif

namespace {

constexpr std::uint8_t kWalkingSpeed = TOUR_WALKING_SPEED;
constexpr const char* kProgramName = kWalkingSpeed == 1 ? "tourslow" : "tourdemo";

}  // namespace

int main() {
  return sdlhost::RunInWindow({kProgramName, [] { return tour::RunTour(kWalkingSpeed); }});
}
