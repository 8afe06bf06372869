// Building the palettes the full-screen images carry: runs of entries that
// blend from one colour to the next.
#pragma once

#include <initializer_list>

#include "formats.h"

namespace tourdata {

// Entries first..first+count-1 blend through the stops, evenly spaced.
void SetGradient(Palette& palette, int first, int count, std::initializer_list<Rgb> stops);

// The brown tint the two menus put on their pictures: every entry becomes
// (g, g/2, g/4) of its grey level g.
Palette TintedBrown(const Palette& palette);

// Perceived brightness (luma weights, times 1000), for ordering colours.
int Brightness(Rgb colour);

}  // namespace tourdata
