// The hero's twelve pictures and the rain's twelve frames, both drawn with
// colour 0 as the see-through colour and otherwise in the walk's steady entries.
#pragma once

#include <array>

#include "formats.h"

namespace tourdata {

enum class Facing { Down, Right, Up, Left };  // the order of the hero file
enum class StridePhase { StrideOne, Standing, StrideTwo };

Picture DrawHero(Facing facing, StridePhase phase);
Bytes BuildHeroFile();

// Frame 0 is the splash where a drop lands, frames 1..11 the falling streak.
Picture DrawRainFrame(int frame);
Bytes BuildRainFile();

}  // namespace tourdata
