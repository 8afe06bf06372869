// PNG preview sheets of the data pack, each picture in the colours it is
// shown with on its screen, for a person to look at.
#pragma once

#include <string>

#include "canvas.h"
#include "formats.h"
#include "images.h"

namespace tourdata {

// The palette a picture is seen in on its screen: its own, with the entries
// the screen writes (and, for the menus, the brown tint) applied.
Palette ScreenPalette(ScreenImage image, const Palette& own);

// Menu item `item`'s three face entries, lit or dim as the menus set them.
void SetMenuItemColours(Palette& palette, int item, bool lit);

// Writes every sheet into the folder (created if missing); returns false with
// a message on a fault.
bool WritePreviewSheets(const std::string& folder, std::string& error);

}  // namespace tourdata
