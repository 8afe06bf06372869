// The colours the game computes for the town walk, mirrored here so that the
// tiles, the hero, the rain and the overlay can be drawn in entries whose
// colours are known, and previewed as the player sees them. The game keeps its
// own implementation; this copy must follow it.
#pragma once

#include "canvas.h"
#include "formats.h"

namespace tourdata {

// The palette right after the walk starts, before the talk box or the in-game
// menu rewrite their entries; components already cut to six bits as the
// display keeps them.
Palette MirrorWalkPalette();

// Entries whose colour is the same whenever the town is on screen: 0..9 (the
// town browns), 64..173 and 179..188 (the computed ramps, the last ten cycling).
// Everything drawn in the town view must keep to these.
bool IsSteadyWalkEntry(Byte entry);

// The two five-entry ranges the walk rotates: fire and torches, then water.
inline constexpr Byte FireCycleFirst = 179;
inline constexpr Byte WaterCycleFirst = 184;
inline constexpr int CycleLength = 5;

// The walk's ramps by name, for the drawers. Each is a run of entries from dark to light.
namespace walk {
inline constexpr Ramp Brown{1, 9};        // town browns, (13,7,1)..(37,23,9)
inline constexpr Ramp Grey{64, 10};       // (17,17,17)..(53,53,53)
inline constexpr Ramp Green{74, 10};      // (0,25,0)..(9,61,9)
inline constexpr Ramp Blue{84, 10};       // (0,0,25)..(9,9,61)
inline constexpr Ramp Sand{94, 10};       // (30,15,7)..(57,33,16)
inline constexpr Ramp Red{104, 5};        // (30,0,0)..(42,4,4)
inline constexpr Ramp Yellow{119, 5};     // (35,35,0)..(55,59,8)
inline constexpr Ramp Cyan{124, 5};       // (0,35,35)..(8,55,59)
inline constexpr Ramp Purple{129, 5};     // (10,4,10)..(34,16,38)
inline constexpr Ramp DarkRed{134, 5};    // (8,4,4)..(20,4,4)
inline constexpr Ramp DarkGreen{139, 5};  // (4,8,4)..(4,20,4)
inline constexpr Ramp DarkBlue{144, 5};   // (4,4,8)..(4,4,20)
inline constexpr Ramp Steel{149, 5};      // (11,15,30)..(31,35,50)
inline constexpr Ramp Shadow{154, 5};     // (5,5,5)..(13,13,13)
inline constexpr Ramp Wood{159, 5};       // (15,7,2)..(27,15,6)
inline constexpr Ramp Stone{164, 5};      // light to dark! (50,46,36)..(42,26,12)
inline constexpr Ramp Moss{169, 5};       // (0,0,0)..(8,20,16)
inline constexpr Byte Black = 0;
inline constexpr Byte NightBlue1 = 109;  // (7,7,10)
inline constexpr Byte NightBlue2 = 110;  // (10,10,13)
inline constexpr Byte Pale1 = 111;       // (52,52,63)
inline constexpr Byte Pale2 = 112;       // (58,58,63)
inline constexpr Byte White = 113;
inline constexpr Ramp Leather{114, 3};  // (15,7,2)..(27,13,6)
inline constexpr Ramp Dusk{117, 2};     // (23,23,35), (28,28,41)
}  // namespace walk

}  // namespace tourdata
