// Where the hero is and how he is drawn; written by the walk, read by the town view.
#pragma once

#include <cstdint>

namespace tour {

enum FacingCode : std::uint8_t {
  kFacingDown = 1,
  kFacingRight = 2,
  kFacingUp = 3,
  kFacingLeft = 4
};

// The hero's cell; while a step scrolls, already the target cell.
extern std::uint8_t HeroX;
extern std::uint8_t HeroY;
extern std::uint8_t Facing;
// Pixels of the current 20-pixel step not yet scrolled; 0 while standing.
extern std::uint8_t StepOffset;
// Index into HeroFrames drawn this frame.
extern std::uint8_t HeroFrame;

}  // namespace tour
