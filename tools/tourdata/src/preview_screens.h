// Whole screens as the game composes them (pictures, panels, texts in our
// fonts), for judging how the data pack reads together. The text drawing here
// follows the game's rules only as far as a preview needs.
#pragma once

#include <string>

#include "canvas.h"

namespace tourdata {

// A standing frame of the walk with the hero on the given cell: the tiles
// round him, the hero, the overlay.
Canvas ComposeWalkView(int column, int row);

// Writes screen_*.png into the folder; returns false with a message on a fault.
bool WriteScreenPreviews(const std::string& folder, std::string& error);

}  // namespace tourdata
