// Tiles, sprites and the town view: one frame of the walk composed into BackBuffer from the
// town map around the hero, scrolled by the part of the step still to go, with the hero, the
// rain and the overlay frame on top. Used by the walk, the in-game menu and the rain.
#pragma once

#include <cstdint>

namespace tour {

// Draws the 20 × 20 picture opaquely with its top left pixel at (x, y).
void DrawTile(std::int16_t x, std::int16_t y, const std::uint8_t* tile);
// As DrawTile, but source pixels equal to `transparent` leave BackBuffer as it was.
void DrawSprite(std::int16_t x, std::int16_t y, std::uint8_t transparent,
                const std::uint8_t* sprite);

// One frame of the town into BackBuffer columns 0..219, from the walk state. The menu panel
// column is left as it is.
void DrawTownView();

}  // namespace tour
