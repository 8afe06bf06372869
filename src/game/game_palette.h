// The town walk's computed palette: the ramps the tiles, hero images and overlay frame are
// drawn with, the walk's start and restore points, the talk box colours, and the cycling of
// two five-entry ranges. The DAC is the only store; cycling reads it back. Used by the walk,
// the status and map screens and the tour introduction.
#pragma once

#include <cstdint>

namespace tour {

// Sets entries 64-173 and 179-188; every other entry is left as it is.
void BuildGamePalette();
// Moves each colour of 179-183 and of 184-188 one entry down; the lowest wraps to the top.
void CycleGamePalette();
// Blacks all 256 entries, then sets the town ramps 1-23 and the game palette.
void SetTownPalette();
// After a fade to black: the game palette and ramps 1-20 again; 21-23 stay black.
void RestoreTownPalette();
// Entries 10-12, the colours messages are typed in.
void SetTalkBoxPalette();

}  // namespace tour
